#pragma once
#include <functional>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

// The full-screen fade between scenes; lives on the persistent holder.
class ScreenFader : public engine::Component {
    ENGINE_COMPONENT(ScreenFader)
public:
    static engine::Ref<ScreenFader> instance;
    static constexpr float DURATION = 0.37f;
    engine::Ref<engine::Animator> animator;  // triggers "fade_out", "fade_in"; state "ScreenFader_Out"
    engine::Ref<engine::Image> image;        // the full-screen image

    void onCreate() override;
    void onFrame() override;  // the fade's look: the image's alpha follows the animator's state
    void onDestroy() override;
    void FadeOut(std::function<void()> onComplete);
    void FadeIn(std::function<void()> onComplete);
    void GotoScene(int sceneIndex);

private:
    void OnSceneLoaded();
    int loadedListener_ = 0;
    bool leaving_ = false;  // a GotoScene is fading out: a second one would pull the player elsewhere
};
