#pragma once
#include <functional>
#include <string>

// Screens that ask for a rewarded video register what its completion does, by reward name; the
// ad manager delivers through here without knowing the screens.
namespace RewardHandlers {
void Set(const std::string& reward, std::function<void()> handler);  // an empty handler removes it
// Runs the handler of that reward; false when none is registered.
bool Deliver(const std::string& reward);
}  // namespace RewardHandlers
