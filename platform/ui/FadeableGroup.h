#pragma once
#include "platform/anim/Fadeable.h"
#include "platform/core/Component.h"

namespace engine {

// Lets fade tweens drive a component whose opacity is a plain field named `alpha` (a field of that
// name would hide Fadeable's accessors, so they are implemented here and forward to the field).
class FadeableGroup : public Component, public Fadeable {
public:
    void setAlpha(float a) override { opacity() = a; }
    float alpha() const override { return const_cast<FadeableGroup*>(this)->opacity(); }

protected:
    virtual float& opacity() = 0;
};

}  // namespace engine
