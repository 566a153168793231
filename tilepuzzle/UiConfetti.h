#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"

// Confetti thrown up from the middle of its own rect, drawn as UI so that it flies over dialogs.
// The pieces are made once; a burst only moves them (nothing is allocated while it flies).
class UiConfetti : public engine::Component {
    ENGINE_COMPONENT(UiConfetti)
public:
    int count = 70;
    float speed = 2200;    // canvas units a second, the fastest
    float gravity = -2600; // canvas units a second squared
    float lifetime = 1.6f;
    std::vector<engine::Color> colors;

    void onCreate() override;
    void onEnable() override { play(); }
    void onFrame() override;
    void play();
    bool flying() const { return age_ < lifetime; }

private:
    struct Bit {
        engine::Ref<engine::SceneObject> o;
        engine::Vec2 p, v;
        float spin = 0, angle = 0;
    };
    std::vector<Bit> bits_;
    float age_ = 1e9f;
};
