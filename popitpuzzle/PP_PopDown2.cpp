/*
 * Handles a touch on a bubble and, at the last one, the end of the board. Two flags guard it:
 * oneTime marks the bubble as popped for good, while singleTouch blocks touches until
 * PP_FidgetManager re-arms the board. The shared count there tells which pop is the last, and that
 * bubble runs the closing routine.
 */
#include "popitpuzzle/PP_PopDown2.h"

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/PrefStore.h"
#include "popitpuzzle/PP_FidgetManager.h"
#include "popitpuzzle/PP_GameManager.h"
#include "popitpuzzle/PP_LevelHandling.h"
#include "popitpuzzle/PuzzleArtLoader.h"
#include "shell/Keys.h"
#include "shell/PP_SoundHandler.h"
#include "shell/PopVibration.h"

using namespace engine;

void PP_PopDown2::pop() {
    if (singleTouch) return;
    if (!oneTime) {
        if (auto* mesh = object().getComponent<MeshRenderer>()) mesh->setEnabled(false);
        PP_FidgetManager* fm = PP_FidgetManager::instance.get();
        if (fm) {
            fm->restartAnim("11");
            fm->bubblePop += 1;
        }
        if (PP_SoundHandler* sh = PP_SoundHandler::instance.get(); sh && sh->source && sh->popitSound)
            sh->source->playOneShot(sh->popitSound);
        if (confetiParticles) {
            Vec3 at = transform().position();
            SceneObject* copy = World::get().instantiate(*confetiParticles);
            copy->transform.setPosition({at.x, at.y, kConfettiZ});
            copy->transform.setRotation(Quat::identity());
            // Activated after it is placed; activation also starts the copy's removal timer.
            copy->setActive(true);
        }
        // With 12 bubbles the twelfth pop matches, and the count returns to 0 at once.
        if (fm && fm->bubblePop == fm->totalBubbles) {
            fm->bubblePop = 0;
            if (PP_LevelHandling* level = PP_LevelHandling::instance.get())
                if (auto* art = level->object().getComponent<PuzzleArtLoader>()) art->prepareNext();
            startRoutine(boardComplete());
        }
        PopVibration::Vibrate();
        if (Prefs::store().getInt(Keys::Tutorial, 0) != 2) {
            if (PP_GameManager* gm = PP_GameManager::instance.get(); gm && gm->tutorialTask4) gm->tutorialTask4->setActive(false);
            // Ends the tutorial for later loads as well, since the hints test for this value.
            Prefs::store().setInt(Keys::Tutorial, 2);
        }
        oneTime = true;
    }
    // Also reached by a popped bubble that was re-armed: it does nothing else then.
    singleTouch = true;
}

// Counted from its start, the board's tween comes at 0.5 s, re-arming at 1.5 s and the completion
// screen at 2.5 s. Managers are looked up again after each wait.
Routine PP_PopDown2::boardComplete() {
    if (PP_GameManager* gm = PP_GameManager::instance.get(); gm && gm->completeParticles) gm->completeParticles->setActive(true);
    co_await seconds(0.5f);
    if (PP_FidgetManager* fm = PP_FidgetManager::instance.get()) fm->restartAnim("22");
    co_await seconds(1.0f);
    if (PP_FidgetManager* fm = PP_FidgetManager::instance.get()) fm->reActivate();
    co_await seconds(1.0f);
    if (PP_GameManager* gm = PP_GameManager::instance.get()) gm->onComplete();
}
