#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shell/Dialog.h"

// The gift box: the player opens it once and gets one or more hints.
class GiftDialog : public Dialog {
    ENGINE_COMPONENT(GiftDialog)
public:
    engine::Ref<engine::SceneObject> before, after, oneHint, multipleHints;
    engine::Ref<engine::Text> multipleHintText, multipleHintNumberText;
    engine::Ref<engine::Animator> boxAnimator;  // trigger "open"
    int minHint = 1;
    int maxHint = 2;
    bool isOpeningBox = false;

    // Does not listen to its own complete closing, unlike other dialogs.
    void onFirstFrame() override {}
    void OnOkDialog();
    void OpenBox();
};
