/*
 * Turns a countdown watched to its end into a queued reward event.
 */
#include "platform/adkits/OrlaRewardedAd.h"

namespace engine {

void OrlaRewardedAd::watchedToEnd() {
    post([](OrlaAd& ad) { static_cast<OrlaRewardedAd&>(ad).onUserEarnedReward.invoke("Reward", 1.0); });
}

}  // namespace engine
