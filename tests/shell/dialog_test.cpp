/*
 * Runs the dialog layer through its show modes, closing, the back key and the toast queue. The
 * tests act on the controller or press a key, let time pass with frames() and seconds(), then
 * compare the controller's list and current dialog with the objects in the world and the overlay.
 * The waits matter because hiding is normally animated: a closed dialog goes, and the one beneath
 * returns, only after a while.
 */
#include "platform/core/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/DialogController.h"
#include "shell/DialogOverlay.h"
#include "shell/FirstSceneController.h"
#include "shell/QuitGame.h"
#include "shell/SceneKit.h"
#include "shell/Toast.h"
#include "shell/YesNoDialog.h"
#include "shell_fixture.h"

using namespace engine;

namespace {
// A scene with the real dialog layer: controller, templates, overlay, quit path, toast.
struct DialogTest : ShellTest {
    DialogController* dc = nullptr;
    Image* overlay = nullptr;
    void SetUp() override {
        ShellTest::SetUp();
        // The quit request is global to Application, so one left by an earlier test would spoil
        // the back key test.
        Application::resetQuit();
        SceneObject* canvas = makeCanvas("Canvas");
        SceneKit::dialogs(canvas);
        dc = DialogController::instance.get();
        overlay = World::get().find("Overlay")->getComponent<Image>();
        frames(1);
    }
    int live(const std::string& name) {
        int n = 0;
        for (auto* d : World::get().findObjectsOfType<Dialog>(true))
            n += d->object().name == name;
        return n;
    }
    // Returns the instance so that a test can close it or follow it after another dialog has taken
    // its place.
    Dialog* show(DialogType t, DialogShow how) {
        Dialog* d = dc->GetDialog(t);
        dc->ShowDialog(d, how);
        return d;
    }
};
}  // namespace

TEST_F(DialogTest, DontShowIfOthersShowingDropsTheNewOne) {
    Dialog* first = show(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    // No mode is passed, so the default applies: with a dialog already up, the new one must
    // neither join the list nor stay in the world.
    dc->ShowDialog(static_cast<int>(DialogType::YesNo));
    frames(1);
    EXPECT_EQ(dc->current.get(), first);
    EXPECT_EQ(live("YesNoDialog"), 0);
    EXPECT_EQ(dc->dialogs.size(), 1u);
}

TEST_F(DialogTest, StackHidesAndBringsBackWithTheOverlayOnThroughout) {
    Dialog* first = show(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    frames(1);
    EXPECT_TRUE(overlay->enabled());
    // STACK deactivates the first dialog at once but keeps it in the list, hence two entries;
    // closing the second then has something to bring back.
    Dialog* second = show(DialogType::YesNo, DialogShow::STACK);
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_EQ(dc->dialogs.size(), 2u);
    seconds(0.5f);
    second->Close();
    seconds(0.5f);  // the hide animation, then the first one shows again
    EXPECT_TRUE(first->object().activeSelf());
    EXPECT_TRUE(first->isShowing);
    EXPECT_EQ(dc->current.get(), first);
    EXPECT_TRUE(overlay->enabled());
    seconds(0.5f);
    first->Close();
    seconds(0.5f);
    EXPECT_FALSE(dc->IsDialogShowing());
    EXPECT_FALSE(overlay->enabled());
}

TEST_F(DialogTest, OverCurrentShowsBothAndTheBackKeyClosesBoth) {
    show(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    seconds(0.5f);
    show(DialogType::YesNo, DialogShow::OVER_CURRENT);
    seconds(0.5f);
    EXPECT_EQ(live("OkDialog") + live("YesNoDialog"), 2);
    // A single press must remove both, unlike closing the top of a stack, which shows the dialog
    // below again.
    key(Key::Escape);
    seconds(0.5f);
    EXPECT_EQ(live("OkDialog") + live("YesNoDialog"), 0);
}

TEST_F(DialogTest, WithoutHideAnimationTheDialogGoesInTheSameFrame) {
    Dialog* d = dc->GetDialog(DialogType::Ok);
    // Cleared on this instance before it is shown, so Close() has no animation to wait for.
    d->hidingAnimation.reset();
    dc->ShowDialog(d, DialogShow::REPLACE_CURRENT);
    seconds(0.5f);
    // The raw pointer can't tell that the dialog was destroyed; the Ref turns false as soon as its
    // object is marked.
    Ref<Dialog> r = d;
    d->Close();
    EXPECT_FALSE(r);  // destroyed (its object is marked) at once
    EXPECT_FALSE(dc->IsDialogShowing());
}

TEST_F(DialogTest, ReplacedWhileHidingLeavesTheStackAndNeverComesBack) {
    Dialog* first = show(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    seconds(0.5f);
    Ref<Dialog> gone = first;
    // The first dialog is still hiding when the second takes over. Its late report must remove
    // only its own entry, leaving one, and closing the second must then find nothing beneath to
    // show.
    Dialog* second = show(DialogType::YesNo, DialogShow::REPLACE_CURRENT);
    seconds(0.5f);  // the first one finished hiding and reported late
    EXPECT_FALSE(gone);
    EXPECT_EQ(dc->dialogs.size(), 1u);
    second->Close();
    seconds(0.5f);
    EXPECT_FALSE(dc->IsDialogShowing());
    EXPECT_TRUE(dc->dialogs.empty());
    EXPECT_FALSE(overlay->enabled());
}

TEST_F(DialogTest, BackKeyClosesTheDialogOrAsksToQuit) {
    World::get().create("First")->addComponent<FirstSceneController>();
    frames(1);
    show(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    seconds(0.5f);
    key(Key::Escape);  // only closes the open dialog
    seconds(0.5f);
    EXPECT_FALSE(dc->IsDialogShowing());
    key(Key::Escape);  // no dialog: the quit question
    seconds(0.5f);
    ASSERT_TRUE(dc->IsDialogShowing(DialogType::QuitGame));
    auto* quit = dynamic_cast<YesNoDialog*>(dc->current.get());
    ASSERT_TRUE(quit);
    // Asking the question must not request the quit by itself; only the Yes click does.
    EXPECT_FALSE(Application::quitRequested());
    quit->OnYesClick();
    EXPECT_TRUE(Application::quitRequested());
    Application::resetQuit();
}

TEST_F(DialogTest, ToastsQueueOneAfterAnother) {
    Toast* t = Toast::instance.get();
    ASSERT_TRUE(t);
    SceneObject* msg = t->messageTransform.get();
    t->ShowMessage("first", 2.0f);
    t->ShowMessage("second", 2.0f);
    frames(1);
    EXPECT_TRUE(msg->activeSelf());
    EXPECT_EQ(msg->getComponent<Text>()->text, "first");
    seconds(2.9f);  // shown 2 s, hiding 1 s
    EXPECT_EQ(msg->getComponent<Text>()->text, "first");
    seconds(0.2f);
    EXPECT_EQ(msg->getComponent<Text>()->text, "second");
    // Each toast takes 2 s + 1 s, so the second ends about 6 s after the start; the waits add up
    // to 2.9 + 0.2 + 3.2 = 6.3 s.
    seconds(3.2f);
    EXPECT_FALSE(t->isShowing);
    EXPECT_FALSE(msg->activeSelf());
}
