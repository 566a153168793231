/*
 * Keeps one callback for turning ads off; a later Register replaces it, and RemoveAds does nothing
 * while it is empty.
 */
#include "shell/AdSwitch.h"

namespace AdSwitch {
namespace {
std::function<void()>& fn() {
    static std::function<void()> f;
    return f;
}
}  // namespace
void Register(std::function<void()> removeAds) { fn() = std::move(removeAds); }
void RemoveAds() {
    if (fn()) fn()();
}
}  // namespace AdSwitch
