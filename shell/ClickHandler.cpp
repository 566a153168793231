/*
 * Hooks the button on the first frame but reads the action at each click, so it may be set later.
 */
#include "shell/ClickHandler.h"

#include "platform/ui/Button.h"

void ClickHandler::onFirstFrame() {
    auto* b = object().getComponent<engine::Button>();
    if (!b) return;
    engine::Ref<ClickHandler> self = this;
    b->onClick.add([self] {
        if (self && self->action) self->action(self->object());
    });
}
