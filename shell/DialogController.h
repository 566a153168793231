#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "shell/Dialog.h"
#include "shell/DialogShow.h"
#include "shell/DialogType.h"

// Makes dialogs from the scene's templates, keeps the open ones on a stack and decides what
// happens to the one on screen when another is asked for.
class DialogController : public engine::Component {
    ENGINE_COMPONENT(DialogController)
public:
    static engine::Ref<DialogController> instance;
    engine::Ref<Dialog> current;
    std::vector<engine::Ref<Dialog>> baseDialogs;  // templates, indexed by DialogType
    engine::Signal<> onDialogsOpened;
    engine::Signal<> onDialogsClosed;
    std::vector<engine::Ref<Dialog>> dialogs;  // the stack; back = top

    void onCreate() override { instance = this; }

    void ShowDialog(int type);
    void ShowDialog(DialogType type, DialogShow option);
    void ShowDialog(Dialog* dialog, DialogShow option);
    Dialog* GetDialog(DialogType type);
    void ShowYesNoDialog(const std::string& title, const std::string& content, std::function<void()> onYesListener,
                         std::function<void()> onNoListenter, DialogShow option);
    void ShowOkDialog(const std::string& title, const std::string& content, std::function<void()> onOkListener,
                      DialogShow option);
    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const;
    bool IsDialogShowing(DialogType type) const;
    void OnOneDialogOpened(Dialog*) {}
    void OnOneDialogClosed(Dialog* dialog);

    // True when the scene has a controller with a dialog showing.
    static bool AnyShowing();

private:
    void dropDead();
};
