/*
 * Switches its image on when the controller reports an opening and off when the last dialog has
 * closed or a scene has loaded. The listener handles are kept so that onDestroy can take them
 * back.
 */
#include "shell/DialogOverlay.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "shell/DialogController.h"

void DialogOverlay::onCreate() {
    overlay = object().getComponent<engine::Image>();
    engine::Ref<DialogOverlay> self = this;
    loaded_ = engine::Scenes::loaded().add([self](const std::string&, int) {
        if (self && self->overlay) self->overlay->setEnabled(false);
    });
}

void DialogOverlay::onFirstFrame() {
    // The controller sets instance in its onCreate, so it is looked up on the first frame rather
    // than in onCreate here.
    if (!DialogController::instance) return;
    engine::Ref<DialogOverlay> self = this;
    opened_ = DialogController::instance->onDialogsOpened.add([self] {
        if (self && self->overlay) self->overlay->setEnabled(true);
    });
    closed_ = DialogController::instance->onDialogsClosed.add([self] {
        if (self && self->overlay) self->overlay->setEnabled(false);
    });
}

void DialogOverlay::onDestroy() {
    engine::Scenes::loaded().remove(loaded_);
    if (DialogController::instance) {
        DialogController::instance->onDialogsOpened.remove(opened_);
        DialogController::instance->onDialogsClosed.remove(closed_);
    }
}
