#include "popitpuzzle/PP_FidgetManager.h"

#include "platform/anim/Tweens.h"
#include "popitpuzzle/PP_PopDown2.h"

using namespace engine;

Ref<PP_FidgetManager> PP_FidgetManager::instance;

void PP_FidgetManager::reActivate() {
    for (auto& b : fidgetBubble)
        if (b)
            if (auto* pd = b->getComponent<PP_PopDown2>()) pd->singleTouch = false;
}

void PP_FidgetManager::restartAnim(const char* id) {
    if (anim) Tweens::restartById(anim->object(), id);
}
