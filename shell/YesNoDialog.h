/*
 * A dialog with two answers, each with an optional callback and an overridable handler.
 */
#pragma once
#include <functional>

#include "shell/Dialog.h"

class YesNoDialog : public Dialog {
    ENGINE_COMPONENT(YesNoDialog)
public:
    std::function<void()> onYesClick, onNoClick;
    virtual void OnYesClick();
    virtual void OnNoClick();
};
