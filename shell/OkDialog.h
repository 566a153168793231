/*
 * Declares a dialog with one OK action, whose handler may stay empty.
 */
#pragma once
#include <functional>

#include "shell/Dialog.h"

class OkDialog : public Dialog {
    ENGINE_COMPONENT(OkDialog)
public:
    std::function<void()> onOkClick;
    virtual void OnOkClick();
};
