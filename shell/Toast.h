/*
 * A first-in, first-out message queue and the scene objects that display it. Each entry carries
 * its own display time, and the static reference is set when a toast is created.
 */
#pragma once
#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// Short messages, one after another, in a small bubble.
class Toast : public engine::Component {
    ENGINE_COMPONENT(Toast)
public:
    struct AToast {
        std::string msg;
        float time = 2;
    };
    engine::Ref<engine::SceneObject> backgroundTransform, messageTransform;
    static engine::Ref<Toast> instance;
    // True from Show until CompleteHiding, so the second spent hiding counts too.
    bool isShowing = false;
    std::deque<AToast> queue;

    void onCreate() override;
    void ShowMessage(const std::string& msg, float time);
    void ShowOldestToast();
    void Show(const AToast& t);
    void SetMessage(const std::string& msg);
    void Hide();
    void CompleteHiding();
    void SetEnabled(bool on);
};
