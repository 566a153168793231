/*
 * Drives the fade by copying the animator's state into the image's alpha on each frame, and hides
 * scene changes behind it. GotoScene fades out and loads the scene when the timer ends; the
 * listener for loaded scenes then starts the fade in.
 */
#include "shell/ScreenFader.h"

#include <algorithm>

#include "platform/core/Scenes.h"
#include "platform/core/SceneObject.h"
#include "shell/CUtils.h"
#include "shell/Timer.h"

engine::Ref<ScreenFader> ScreenFader::instance;

void ScreenFader::onCreate() {
    instance = this;
    if (!animator) animator = object().getComponent<engine::Animator>();
    if (!image) image = object().getComponent<engine::Image>();
    engine::Ref<ScreenFader> self = this;
    // The listener holds a Ref and tests it, and onDestroy removes it by the stored id, so a load
    // after destruction does not reach a dead fader.
    loadedListener_ = engine::Scenes::loaded().add([self](const std::string&, int) {
        if (self) self->OnSceneLoaded();
    });
}

void ScreenFader::onFrame() {
    if (!animator || !image || !image->enabled()) return;
    const std::string state = animator->currentStateName(0);
    const float t = std::clamp(animator->normalizedTime(0), 0.0f, 1.0f);
    float alpha = 0;
    if (state == "ScreenFader_FadeOut") alpha = t;
    else if (state == "ScreenFader_Out") alpha = 1;
    else if (state == "ScreenFader_FadeIn") alpha = 1 - t;
    image->color.a = alpha;
}

void ScreenFader::onDestroy() { engine::Scenes::loaded().remove(loadedListener_); }

void ScreenFader::FadeOut(std::function<void()> onComplete) {
    if (animator) animator->setTrigger("fade_out");
    if (image) image->setEnabled(true);
    Timer::Schedule(this, DURATION, [onComplete] {
        if (onComplete) onComplete();
    });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    if (animator) animator->setTrigger("fade_in");
    engine::Ref<ScreenFader> self = this;
    Timer::Schedule(this, DURATION, [self, onComplete] {
        // Disabling the image lets touches through again.
        if (self && self->image) self->image->setEnabled(false);
        if (onComplete) onComplete();
    });
}

void ScreenFader::GotoScene(int sceneIndex) {
    if (leaving_) return;  // one tap, one scene
    leaving_ = true;
    engine::Ref<ScreenFader> self = this;
    FadeOut([self, sceneIndex] {
        // Cleared before the load, because the fader lives on and the next scene needs GotoScene
        // too.
        if (self) self->leaving_ = false;
        CUtils::LoadScene(sceneIndex, false);
    });
}

void ScreenFader::OnSceneLoaded() {
    // A scene loaded without a fade out finds another state here and gets no fade in.
    if (animator && animator->currentStateName(0) == "ScreenFader_Out") FadeIn(nullptr);
}
