/*
 * Pops a cell once: swaps its picture, raises the shared pop count, plays the sound and has the
 * controller check the level, then lets the cell spring back to full size.
 */
#include "tilepuzzle/PopDown.h"

#include "platform/anim/Motion.h"
#include "platform/ui/Image.h"
#include "shell/PopVibration.h"
#include "tilepuzzle/MainController.h"

using namespace engine;

void PopDown::call() {
    if (!oneTime) return;
    MainController* mc = MainController::instance.get();
    if (mc) {
        if (auto* img = object().getComponent<Image>(); img && mc->popitImage) img->sprite = mc->popitImage;
        mc->popIn += 1;
        // Hides the hand as soon as the count reaches 4.
        if (mc->popIn > 3 && mc->hand) mc->hand->setActive(false);
        if (mc->popItSound) mc->popItSound->play();
        mc->levelCheck();
    }
    // A little squash, so the press is felt.
    object().transform.localScale = {0.86f, 0.86f, 1};
    MotionArgs args;
    args.time = 0.18f;
    args.ease = EaseType::OutBack;
    Motion::scaleTo(object(), 1.0f, args);
    PopVibration::Vibrate();
    oneTime = false;
}
