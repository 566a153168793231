/*
 * Opens the box in two steps: the click starts the animation, and a second later the number of
 * hints is drawn, shown and passed to the stored count.
 */
#include "tilepuzzle/GiftDialog.h"

#include "platform/core/Random.h"
#include "tilepuzzle/GameState.h"

void GiftDialog::OnOkDialog() {
    // The flag is not reset here, so further clicks do nothing.
    if (isOpeningBox) return;
    isOpeningBox = true;
    if (boxAnimator) boxAnimator->setTrigger("open");
    // The callback runs later and checks that the dialog still exists.
    engine::Ref<GiftDialog> self = this;
    invokeAfter(1.0f, [self] {
        if (self) self->OpenBox();
    });
}

void GiftDialog::OpenBox() {
    if (before) before->setActive(false);
    if (after) after->setActive(true);
    const int n = engine::Random::range(minHint, maxHint + 1);
    const bool one = n < 2;
    if (oneHint) oneHint->setActive(one);
    if (multipleHints) multipleHints->setActive(!one);
    if (!one) {
        if (multipleHintText) multipleHintText->text = "Congratulations! You got " + std::to_string(n) + " hints";
        if (multipleHintNumberText) multipleHintNumberText->text = std::to_string(n) + " x";
    }
    GameState::hint.ChangeValue(n);
}
