/*
 * Runs the base click handling, then leaves the rest to CUtils::RateGame.
 */
#include "ads/ButtonRate.h"

#include "shell/CUtils.h"

void ButtonRate::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::RateGame();
}
