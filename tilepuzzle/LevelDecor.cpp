/*
 * Places the buttons, the hand label, the confetti and the pop sound on a level's canvas and
 * returns pointers to the parts the controller drives later. The scene builder calls Build before
 * MainController exists, so the button callbacks look up its instance at the moment of the press.
 * The next button and the confetti are created out of sight and wait for MainController to bring
 * them in once the board is complete. AddDialogs is a separate, later step, because it adds a
 * replay button to a pause dialog that must already be registered.
 */
#include "tilepuzzle/LevelDecor.h"

#include "platform/anim/TweenAnimation.h"
#include "platform/core/World.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/ButtonPause.h"
#include "shell/ClickHandler.h"
#include "shell/DialogController.h"
#include "shell/Look.h"
#include "shell/PauseDialog.h"
#include "shell/SceneKit.h"
#include "shell/Sound.h"
#include "tilepuzzle/HintEffect.h"
#include "tilepuzzle/HintText.h"
#include "tilepuzzle/MainController.h"
#include "tilepuzzle/TileDialogs.h"
#include "tilepuzzle/UiConfetti.h"

using namespace engine;

namespace LevelDecor {

Parts Build(SceneObject* canvas, SceneObject* hints) {
    Parts parts;
    if (hints) {
        hints->addComponent<AlphaGroup>();
        hints->addComponent<HintEffect>();
    }

    SceneKit::roundButton(canvas, "ButtonPause", Icon::Pause, UiPlace::at({1, 1}, {-130, -130}, {150, 150}), Look::Lavender)
        ->addComponent<ButtonPause>();

    // The hint button, its count on a badge.
    SceneObject* hint = SceneKit::roundButton(canvas, "HintButton", Icon::Star, UiPlace::at({1, 0}, {-110, 560}, {170, 170}),
                                              Look::Lemon, [] {
                                                  // The instance is tested on each press, so a press
                                                  // with no controller alive does nothing.
                                                  if (MainController::instance) MainController::instance->ShowHint();
                                              });
    SceneObject* badge = makePanel(hint, "Badge", UiPlace::at({1, 1}, {-18, -18}, {84, 84}), Look::Coral, 42, true);
    // The badge overlaps the button's corner; without this it could catch presses meant for the
    // button under it.
    badge->getComponent<Image>()->raycastTarget = false;
    SceneObject* count = makeText(badge, "HintText", "", 44, Color::white(), HAlign::Center, UiPlace::fill());
    count->getComponent<Text>()->bold = true;
    count->addComponent<HintText>();

    // The hand: a ring that breathes over the board with a word for what to do now.
    SceneObject* hand = makeGroup(canvas, "Hand", UiPlace::at({0.5f, 1}, {0, -300}, {700, 110}));
    SceneObject* pill = makePanel(hand, "Pill", UiPlace::fill(), Look::Mint, 55, true);
    pill->getComponent<Image>()->raycastTarget = false;
    makeText(pill, "Label", "Pop every bubble!", Look::Body + 4, Color::white())->getComponent<Text>()->bold = true;
    // Each leg lasts half a second and Yoyo runs it back again, so one breath from 1 to 1.06 and
    // back takes a second; -1 loops repeat it without end.
    auto* breathe = hand->addComponent<TweenAnimation>();
    breathe->kind = TweenAnimation::Kind::Scale;
    breathe->useFrom = true;
    breathe->from = {1, 1, 1};
    breathe->to = {1.06f, 1.06f, 1};
    breathe->duration = 0.5f;
    breathe->loops = -1;
    breathe->loopType = TweenAnimation::LoopType::Yoyo;
    breathe->ease = EaseType::InOutQuad;
    hand->setActive(false);
    parts.hand = hand;

    // The next button grows in a moment after the board is full ("11").
    SceneObject* next = makeButton(canvas, "NextLevel", "Next", UiPlace::at({0.5f, 0}, {0, 650}, {420, 160}), Look::Coral, [] {
        if (MainController::instance) MainController::instance->NextLevelStart();
    });
    // Zero scale keeps the button unseen until the tween plays. With autoplay off it waits for
    // MainController::OnComplete, which finds the tween by its id "11", so the two strings must
    // stay equal.
    next->transform.localScale = {0, 0, 1};
    auto* grow = next->addComponent<TweenAnimation>();
    grow->kind = TweenAnimation::Kind::Scale;
    grow->useFrom = true;
    grow->from = {0, 0, 1};
    grow->to = {1, 1, 1};
    grow->duration = 0.45f;
    grow->ease = EaseType::OutBack;
    grow->autoplay = false;
    grow->id = "11";
    parts.nextBtn = next;

    SceneObject* fx = makeCanvas("CompleteParticles", 110);
    SceneObject* burst = makeGroup(fx, "Burst", UiPlace::at({0.5f, 0.5f}, {0, -200}, {10, 10}));
    // Deactivated before the confetti is attached; MainController::showComplete activates the
    // canvas when the celebration is due.
    fx->setActive(false);
    auto* confetti = burst->addComponent<UiConfetti>();
    confetti->colors.assign(std::begin(Look::Rainbow), std::end(Look::Rainbow));
    parts.completeParticles = fx;

    SceneObject* sound = World::get().create("PopSound");
    parts.popItSound = sound->addComponent<AudioSource>();
    parts.popItSound->setClip(Audio::clip("popitSound"));
    return parts;
}

// The gift and complete dialogs are added first, so they are in place even when one of the checks
// below ends the function early.
void AddDialogs() {
    TileDialogs::AddGifts();
    TileDialogs::AddComplete();
    DialogController* dc = DialogController::instance.get();
    // An index equal to the size is already past the end, hence <= before the list is read at the
    // Pause entry.
    if (!dc || dc->baseDialogs.size() <= static_cast<size_t>(DialogType::Pause)) return;
    auto* pause = dynamic_cast<PauseDialog*>(dc->baseDialogs[static_cast<int>(DialogType::Pause)].get());
    if (!pause) return;
    pause->onReplay = [] {
        Sound::Click();
        if (MainController::instance) MainController::instance->Replay();
    };
    SceneObject* panel = pause->object().findChild("Panel");
    if (!panel) return;
    if (SceneObject* msg = panel->findChild("Message")) msg->setActive(false);
    // No plain callback is given, because the action needs the clicked object itself, which
    // ClickHandler passes in.
    SceneObject* b = makeButton(panel, "Replay", "Replay", UiPlace::at({0.5f, 0.5f}, {0, 30}, {520, 150}), Look::Sky, nullptr);
    // The dialog is found by walking up from the clicked button instead of capturing `pause`, so
    // the action works on whichever PauseDialog holds the button.
    b->addComponent<ClickHandler>()->action = [](SceneObject& self) {
        if (auto* d = self.getComponentInParent<PauseDialog>()) {
            d->Close();
            d->OnReplayClick();
        }
    };
}

}  // namespace LevelDecor
