#pragma once
#include <vector>

#include "platform/anim/TweenAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// On each level's bubble board: counts the pops and re-arms the bubbles once the board is done.
// `anim` is one of the board's authored tweens; the board's animations are restarted by id on its
// object ("11" on every pop, "22" once complete).
class PP_FidgetManager : public engine::Component {
    ENGINE_COMPONENT(PP_FidgetManager)
public:
    static engine::Ref<PP_FidgetManager> instance;

    std::vector<engine::Ref<engine::SceneObject>> fidgetBubble;
    int totalBubbles = 0;
    int bubblePop = 0;
    engine::Ref<engine::TweenAnimation> anim;

    void onFirstFrame() override;
    void reActivate();
    // Restarts the board's animations with this id.
    void restartAnim(const char* id);

private:
    // The animations on anim's object, gathered once, so that a pop allocates nothing.
    std::vector<engine::Ref<engine::TweenAnimation>> boardAnims_;
};
