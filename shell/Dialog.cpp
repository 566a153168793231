/*
 * Takes a dialog from opening to destruction. Show fires the animator's trigger, animateLook turns
 * the animator's state into scale and fade each frame, and Close either waits out the hide
 * animation or goes straight to DoClose, which reports, destroys the object and reports again.
 * isShowing guards this path: Close does nothing unless Show has set it.
 */
#include "shell/Dialog.h"

#include <algorithm>

#include "platform/anim/Easing.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"
#include "shell/AdHooks.h"
#include "shell/Timer.h"

void Dialog::SetUpAnimator(engine::Animator& a) {
    a.addState(0, "Idle", 1.0f, true);
    a.addState(0, "Show", 0.25f);
    a.addState(0, "Hide", 0.2f);
    a.addTransition(0, "Idle", "Show", engine::AnimatorCondition::trigger("show"));
    // Close plays the hide animation only from Idle, so Show has to lead back there.
    a.addTransition(0, "Show", "Idle", engine::AnimatorCondition::none(), 1.0f);
    a.addTransition(0, "Idle", "Hide", engine::AnimatorCondition::trigger("hide"));
}

void Dialog::onCreate() {
    if (!anim) anim = object().getComponent<engine::Animator>();
}

void Dialog::onFirstFrame() {
    engine::Ref<Dialog> self = this;
    completeListener_ = onDialogCompleteClosed.add([self] {
        if (self) self->OnDialogCompleteClosed();
    });
}

void Dialog::OnDialogCompleteClosed() { onDialogCompleteClosed.remove(completeListener_); }

void Dialog::onFrame() {
    if (engine::Input::keyDown(engine::Key::Escape)) Close();
    animateLook();
}

// The panel grows in with a little overshoot and shrinks away while hiding.
void Dialog::animateLook() {
    if (!anim || !panel) return;
    std::string s = anim->currentStateName(0);
    float t = std::min(anim->normalizedTime(0), 1.0f);
    float scale = 1, alpha = 1;
    if (s == "Show") {
        // Scale starts at 0.6 and ends at 1, while alpha is already full from t = 0.5 on.
        scale = 0.6f + 0.4f * engine::ease(engine::EaseType::OutBack, t);
        alpha = std::min(1.0f, t * 2);
    } else if (s == "Hide") {
        scale = 1.0f - 0.3f * engine::ease(engine::EaseType::InQuad, t);
        alpha = 1.0f - t;
    }
    panel->transform.localScale = {scale, scale, 1};
    if (auto* g = panel->getComponent<engine::AlphaGroup>()) g->alpha = alpha;
}

void Dialog::Show() {
    object().setActive(true);
    // Also the way back for a dialog put away by Hide(), which cleared isShowing.
    if (anim && IsIdle()) {
        isShowing = true;
        anim->setTrigger("show");
        if (onDialogOpened.hasListeners()) onDialogOpened.invoke(this);
    }
    animateLook();
    AdHooks::ShowInterstitialAd();
    AdHooks::ShowBannerAd();
}

bool Dialog::IsIdle() {
    info = anim ? anim->currentStateName(0) : std::string();
    return info == "Idle";
}

void Dialog::Close() {
    if (!isShowing) return;
    isShowing = false;
    // While the show animation still runs the state is not Idle, so the dialog closes at once.
    if (anim && IsIdle() && hidingAnimation) {
        anim->setTrigger("hide");
        engine::Ref<Dialog> self = this;
        Timer::Schedule(this, *hidingAnimation, [self] {
            if (self) self->DoClose();
        });
    } else {
        DoClose();
    }
    AdHooks::CloseBannerAd();
}

void Dialog::DoClose() {
    // These listeners run before the destruction because they are handed the dialog itself.
    if (onDialogClosed.hasListeners()) onDialogClosed.invoke(this);
    engine::World::get().destroy(&object());
    if (onDialogCompleteClosed.hasListeners()) onDialogCompleteClosed.invoke();
}

// Reports no closing, so the dialog stays on the controller's stack and can be shown again.
void Dialog::Hide() {
    object().setActive(false);
    isShowing = false;
}

void Dialog::SetText(engine::SceneObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::Text>()) t->text = text;
}
