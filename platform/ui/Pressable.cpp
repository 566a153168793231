/*
 * Turns pointer events into held_ and over_, calling pressChanged() after each update.
 */
#include "platform/ui/Pressable.h"

namespace engine {

unsigned Pressable::pointerEvents() const {
    return kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit;
}

void Pressable::onPointerDown(const PointerEvent&) {
    held_ = over_ = true;
    pressChanged();
}

void Pressable::onPointerUp(const PointerEvent&) {
    held_ = over_ = false;
    pressChanged();
}

void Pressable::onPointerEnter(const PointerEvent&) {
    // held_ stays as it was, so sliding off and back resumes the press.
    over_ = true;
    pressChanged();
}

void Pressable::onPointerExit(const PointerEvent&) {
    over_ = false;
    pressChanged();
}

void Pressable::onClick(const PointerEvent&) { clicked(); }

void Pressable::onDisable() {
    // Otherwise a press cut short by disabling could still show when enabled again.
    held_ = over_ = false;
    pressChanged();
}

}  // namespace engine
