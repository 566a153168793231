/*
 * Shows queued messages one at a time. ShowMessage appends and tries to show the oldest, while
 * isShowing holds the rest back. Show leads to Hide after the message's time, and Hide to
 * CompleteHiding, which clears the flag and takes the next message.
 */
#include "shell/Toast.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

engine::Ref<Toast> Toast::instance;

void Toast::onCreate() {
    instance = this;
    SetEnabled(false);
}

void Toast::SetEnabled(bool on) {
    for (auto& c : object().children()) c->setActive(on);
}

void Toast::ShowMessage(const std::string& msg, float time) {
    queue.push_back({msg, time});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    if (queue.empty() || isShowing) return;
    // Copied, because pop_front destroys the element that front refers to.
    AToast t = queue.front();
    queue.pop_front();
    Show(t);
}

void Toast::Show(const AToast& t) {
    SetMessage(t.msg);
    SetEnabled(true);
    if (auto* a = object().getComponent<engine::Animator>()) a->setBool("show", true);
    engine::Ref<Toast> self = this;
    invokeAfter(t.time, [self] {
        if (self) self->Hide();
    });
    isShowing = true;
}

void Toast::SetMessage(const std::string& msg) {
    if (!messageTransform) return;
    auto* text = messageTransform->getComponent<engine::Text>();
    if (!text) return;
    text->text = msg;
    if (backgroundTransform) {
        engine::Vec2 size = backgroundTransform->rectSize();
        // Only the width follows the text: 200 wide gives 230, and the height stays.
        backgroundTransform->setSize({text->preferredWidth() + 30, size.y});
    }
}

void Toast::Hide() {
    if (auto* a = object().getComponent<engine::Animator>()) a->setBool("show", false);
    engine::Ref<Toast> self = this;
    // The children stay active for this second, which leaves the animator time to play the change.
    invokeAfter(1.0f, [self] {
        if (self) self->CompleteHiding();
    });
}

void Toast::CompleteHiding() {
    SetEnabled(false);
    isShowing = false;
    ShowOldestToast();
}
