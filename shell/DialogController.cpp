/*
 * Copies a template, settles what happens to the current dialog, then shows the copy and puts it
 * on the stack. The dialog's closed signal leads back to OnOneDialogClosed, which removes it and
 * either shows the next one down or reports that all are closed. current and dialogs have to
 * change together: current is the dialog in front, while dialogs also holds those hidden beneath
 * it.
 */
#include "shell/DialogController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "shell/OkDialog.h"
#include "shell/YesNoDialog.h"

engine::Ref<DialogController> DialogController::instance;

bool DialogController::AnyShowing() { return instance && instance->IsDialogShowing(); }

Dialog* DialogController::GetDialog(DialogType type) {
    // A negative number given to ShowDialog(int) becomes a huge index here, so the one bounds test
    // catches it too.
    size_t i = static_cast<size_t>(type);
    if (i >= baseDialogs.size() || !baseDialogs[i]) {
        engine::Log::error("DialogController: no template for dialog type " + std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    Dialog* base = baseDialogs[i].get();
    // Set before the copy is made; CloseDialog and IsDialogShowing compare this type on the
    // current dialog.
    base->dialogType = type;
    engine::SceneObject* copy = engine::World::get().instantiate(base->object());
    copy->transform.localPosition = transform().position();
    copy->transform.localRotation = transform().rotation();
    return copy->getComponent<Dialog>();
}

void DialogController::ShowDialog(int type) {
    ShowDialog(GetDialog(static_cast<DialogType>(type)), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void DialogController::ShowDialog(DialogType type, DialogShow option) { ShowDialog(GetDialog(type), option); }

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (!dialog) return;
    if (current) {
        switch (option) {
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                // The copy already exists by now, so it is destroyed or it would stay in the scene
                // unused.
                engine::World::get().destroy(&dialog->object());
                return;
            // Close may finish at once or only after the hide animation; in the second case its
            // report arrives when current is already the new dialog.
            case DialogShow::REPLACE_CURRENT: current->Close(); break;
            case DialogShow::STACK: current->Hide(); break;
            case DialogShow::SHOW_PREVIOUS:
            case DialogShow::OVER_CURRENT: break;
        }
    }
    current = dialog;
    // A previous dialog is already on the stack with its listeners; adding them again would report
    // each closing twice.
    if (option != DialogShow::SHOW_PREVIOUS) {
        engine::Ref<DialogController> self = this;
        dialog->onDialogOpened.add([self](Dialog* d) {
            if (self) self->OnOneDialogOpened(d);
        });
        dialog->onDialogClosed.add([self](Dialog* d) {
            if (self) self->OnOneDialogClosed(d);
        });
        dialogs.push_back(dialog);
    }
    dialog->Show();
    if (onDialogsOpened.hasListeners()) onDialogsOpened.invoke();
}

// Entries whose dialog object is gone never come back.
void DialogController::dropDead() {
    std::erase_if(dialogs, [](const engine::Ref<Dialog>& d) { return !d; });
}

void DialogController::OnOneDialogClosed(Dialog* dialog) {
    if (dialog != current.get()) {
        // A dialog replaced while its hide animation played reports late: it just leaves the stack.
        std::erase_if(dialogs, [dialog](const engine::Ref<Dialog>& d) { return d.get() == dialog; });
        dropDead();
        if (dialogs.empty() && !current && onDialogsClosed.hasListeners()) onDialogsClosed.invoke();
        return;
    }
    // Cleared before the listeners run, so that IsDialogShowing() is false when they hear that all
    // dialogs are closed.
    current.reset();
    if (!dialogs.empty()) dialogs.pop_back();
    // Dead entries go before back() is read, so the one shown next is alive. With A hidden under
    // B, closing B pops B and brings A back.
    dropDead();
    if (dialogs.empty()) {
        if (onDialogsClosed.hasListeners()) onDialogsClosed.invoke();
    } else {
        ShowDialog(dialogs.back().get(), DialogShow::SHOW_PREVIOUS);
    }
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                       std::function<void()> onYesListener, std::function<void()> onNoListenter,
                                       DialogShow option) {
    auto* d = dynamic_cast<YesNoDialog*>(GetDialog(DialogType::YesNo));
    if (!d) return;
    Dialog::SetText(d->title.get(), title);
    Dialog::SetText(d->message.get(), content);
    d->onYesClick = std::move(onYesListener);
    d->onNoClick = std::move(onNoListenter);
    // Texts and answers are set before this call, since it may destroy d when another dialog is
    // showing.
    ShowDialog(d, option);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                    std::function<void()> onOkListener, DialogShow option) {
    auto* d = dynamic_cast<OkDialog*>(GetDialog(DialogType::Ok));
    if (!d) return;
    Dialog::SetText(d->title.get(), title);
    Dialog::SetText(d->message.get(), content);
    d->onOkClick = std::move(onOkListener);
    ShowDialog(d, option);
}

void DialogController::CloseCurrentDialog() {
    if (current) current->Close();
}

void DialogController::CloseDialog(DialogType type) {
    // Looks at the current dialog only; one of this type hidden lower in the stack stays there.
    if (current && current->dialogType == type) current->Close();
}

// current stays set until the closing is reported, so this remains true while the hide animation
// plays.
bool DialogController::IsDialogShowing() const { return static_cast<bool>(current); }

bool DialogController::IsDialogShowing(DialogType type) const { return current && current->dialogType == type; }
