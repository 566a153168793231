/*
 * Turns a touch into a bubble's press and, with the last bubble of a side, into the turn of the
 * board. press() checks the side in play in FidgetManager, sets the flags that onFrame eases the
 * height by, and counts. The press that completes the count starts delay(), which swaps the sides
 * and re-arms the bubbles.
 */
#include "popit/PopDown2.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "popit/FidgetManager.h"
#include "popit/GameManager.h"
#include "shell/PopVibration.h"

using namespace engine;

// Runs on every press: flags and counters only, no allocation.
void PopDown2::press() {
    if (singleTouch) return;
    FidgetManager* fm = FidgetManager::instance.get();
    // Leaves before singleTouch is set, so the touch is not used up.
    if (!fm) return;
    // oneTime remembers that the bubble is in: side A takes only bubbles still out, side B only
    // those pressed in.
    if (fm->moveLeft && !fm->moveRight && !oneTime) {
        pop = true;
        fm->bubblePop += 1;
        playPop(false);
        if (fm->bubblePop == fm->totalBubbles) {
            // Reset at once so that the other side counts from zero.
            fm->bubblePop = 0;
            startRoutine(delay());
        }
        PopVibration::Vibrate();
        oneTime = true;
    } else if (!fm->moveLeft && fm->moveRight && oneTime) {
        pop = false;
        pop2 = true;
        playPop(true);
        fm->bubblePop += 1;
        if (fm->bubblePop == fm->totalBubbles) {
            fm->bubblePop = 0;
            startRoutine(delay());
        }
        PopVibration::Vibrate();
        oneTime = false;
    }
    singleTouch = true;
}

void PopDown2::playPop(bool pressBack) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->source) return;
    const auto& clips = pressBack && !gm->pressBackClips.empty() ? gm->pressBackClips : gm->allClips;
    if (clips.empty()) return;
    int i = Random::range(0, static_cast<int>(clips.size()));
    gm->source->playOneShot(clips[static_cast<size_t>(i)]);
}

void PopDown2::onFrame() {
    float target;
    // pop is tested first because pop2 stays set after a press from side B, and a later press from
    // side A must win.
    if (pop) target = -end;
    else if (pop2) target = end;
    else return;
    Vec3& s = transform().localScale;
    float a = different ? otherAxis : defaultAxis;
    // At 60 frames a second each frame covers a twelfth of the gap: from 1 towards -1 the first
    // step reaches about 0.83.
    s = {a, lerp(s.y, target, Time::deltaTime() * 5), a};
}

Routine PopDown2::delay() {
    co_await seconds(0.5f);
    FidgetManager* fm = FidgetManager::instance.get();
    GameManager* gm = GameManager::instance.get();
    if (fm) {
        if (fm->moveLeft) {
            fm->moveLeft = false;
            fm->moveRight = true;
            if (gm) gm->count = 1;
        } else if (fm->moveRight) {
            fm->moveLeft = true;
            fm->moveRight = false;
            if (gm) {
                gm->count = 2;
                gm->checkNextBtn();
            }
        }
    }
    if (gm && gm->completeParticles) gm->completeParticles->setActive(true);
    co_await seconds(1.0f);
    // Looked up again, as the board may have gone during the wait.
    fm = FidgetManager::instance.get();
    if (fm) fm->reActivate();
}
