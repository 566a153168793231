#pragma once
#include "platform/adkits/OrlaAd.h"

namespace engine {

// An Orla rewarded video: onUserEarnedReward comes only when the countdown is watched to the end.
class OrlaRewardedAd : public OrlaAd {
public:
    explicit OrlaRewardedAd(std::string unitId) : OrlaAd("rewarded", std::move(unitId)) {}
    void show() override { showFullScreen(true); }

    Signal<std::string, double> onUserEarnedReward;  // reward type, amount

private:
    void watchedToEnd() override;
};

}  // namespace engine
