/*
 * Publishes the board's manager as `instance`, which the bubbles use to count pops and restart
 * tweens by id.
 */
#include "popitpuzzle/PP_FidgetManager.h"

#include "popitpuzzle/PP_PopDown2.h"

using namespace engine;

Ref<PP_FidgetManager> PP_FidgetManager::instance;

// Clears singleTouch but leaves oneTime, so a re-armed bubble accepts a touch without counting
// twice.
void PP_FidgetManager::reActivate() {
    for (auto& b : fidgetBubble)
        if (b)
            if (auto* pd = b->getComponent<PP_PopDown2>()) pd->singleTouch = false;
}

void PP_FidgetManager::onFirstFrame() {
    instance = this;
    if (anim)
        for (TweenAnimation* t : anim->object().getComponents<TweenAnimation>()) boardAnims_.push_back(t);
}

void PP_FidgetManager::restartAnim(const char* id) {
    for (auto& t : boardAnims_)
        if (t && t->id == id) t->restart();
}
