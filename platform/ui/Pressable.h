#pragma once
#include "platform/core/Component.h"

namespace engine {

// Pointer bookkeeping of a pressable control: pressed while a pointer that went down on it is held
// over it. Subclasses say what a state change and a click do. (Button keeps its click signal under
// the name `onClick`, which would hide the click hook; the hooks live here.)
class Pressable : public Component {
public:
    bool pressed() const { return held_ && over_; }

    unsigned pointerEvents() const override;
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerEnter(const PointerEvent&) override;
    void onPointerExit(const PointerEvent&) override;
    void onClick(const PointerEvent&) override;
    void onDisable() override;

protected:
    virtual void pressChanged() {}
    virtual void clicked() {}

private:
    bool held_ = false;  // a pointer went down on it and is still down
    bool over_ = false;  // that pointer is over it now
};

}  // namespace engine
