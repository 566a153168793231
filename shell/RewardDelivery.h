#pragma once
#include <functional>

#include "platform/core/Component.h"

// How a granted reward reaches the fidget selection screen without the ads code knowing the
// screen: the screen registers its rewardComplete while it lives.
namespace RewardDelivery {
inline constexpr const char* kUnlockFidget = "unlockFidget";

// owner: the screen's component; the registration ends with it.
void SetMainMenu(engine::Ref<engine::Component> owner, std::function<void()> rewardComplete);
// Runs the screen's rewardComplete; false when no fidget selection screen exists.
bool MainMenuRewardComplete();
}  // namespace RewardDelivery
