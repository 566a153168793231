#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace engine {

// A directional light: it shines along its object's forward axis (+z), so an object turned
// (30, 35, 0) lights the scene from the upper left, in front. The scene renderer uses the first
// enabled one; without any it has a soft key light of its own from the upper left.
class LightSource final : public Component {
    ENGINE_COMPONENT(LightSource)
public:
    Color color = Color::white();
    float intensity = 0.75f;

    Vec3 direction() const;  // the way the light travels, unit length

    // The first enabled light of an active object (in the order they were enabled), or null.
    static LightSource* main();

    void onEnable() override;
    void onDisable() override;
    ~LightSource() override;

private:
    struct Slot {
        bool listed = false;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };
    Slot slot_;
};

}  // namespace engine
