/*
 * Holds a single callback with its owner and runs it on request while that owner exists.
 */
#include "shell/RewardDelivery.h"

namespace RewardDelivery {
namespace {
struct MainMenuHook {
    engine::Ref<engine::Component> owner;
    std::function<void()> rewardComplete;
};
MainMenuHook& hook() {
    static MainMenuHook h;
    return h;
}
}  // namespace

void SetMainMenu(engine::Ref<engine::Component> owner, std::function<void()> rewardComplete) {
    // Replaces any earlier registration, so the last screen to register gets the reward.
    hook() = {owner, std::move(rewardComplete)};
}

bool MainMenuRewardComplete() {
    MainMenuHook& h = hook();
    if (!h.owner || !h.rewardComplete) return false;
    auto fn = h.rewardComplete;  // the screen may register again from inside
    fn();
    return true;
}
}  // namespace RewardDelivery
