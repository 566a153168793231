#pragma once
#include <functional>

// The ads switch-off that the template's first-scene controller shares with the ads code; the
// ads code registers what it does.
namespace AdSwitch {
void Register(std::function<void()> removeAds);
void RemoveAds();
}  // namespace AdSwitch
