/*
 * A button that opens the dialog set in dialogType, with dialogShow passed along as the rule for
 * dialogs already showing.
 */
#pragma once
#include "shell/DialogShow.h"
#include "shell/DialogType.h"
#include "shell/MyButton.h"

class ButtonOpenDialog : public MyButton {
    ENGINE_COMPONENT(ButtonOpenDialog)
public:
    DialogType dialogType = DialogType::Ok;
    DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;
    void OnButtonClick() override;
    void calling();  // the ad step bound beside the click
};
