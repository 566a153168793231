#pragma once
#include <optional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"
#include "shell/DialogType.h"

// Base of every dialog: plays the show and hide animations and reports opening and closing.
// Its animator has the state "Idle" and the triggers "show" and "hide".
class Dialog : public engine::Component {
    ENGINE_COMPONENT(Dialog)
public:
    engine::Ref<engine::Animator> anim;
    std::optional<float> hidingAnimation;  // length in seconds of the hide animation, when there is one
    engine::Ref<engine::SceneObject> title, message;
    engine::Signal<Dialog*> onDialogOpened;
    engine::Signal<Dialog*> onDialogClosed;
    engine::Signal<> onDialogCompleteClosed;
    DialogType dialogType = DialogType::QuitGame;
    std::string info;  // the animator state last read by IsIdle()
    bool isShowing = false;
    // The part that pops in and out (scale and fade follow the animator), often a child panel.
    engine::Ref<engine::SceneObject> panel;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    virtual void Show();
    virtual void Close();
    virtual void OnDialogCompleteClosed();
    void DoClose();
    void Hide();
    bool IsIdle();
    bool IsShowing() const { return isShowing; }
    // Sets the text of the title or message object, when it has a text widget.
    static void SetText(engine::SceneObject* o, const std::string& text);
    // Animator states and transitions every dialog template uses.
    static void SetUpAnimator(engine::Animator& a);

private:
    void animateLook();
    int completeListener_ = 0;
};
