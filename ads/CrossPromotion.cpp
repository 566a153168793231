#include "ads/CrossPromotion.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

void CrossPromotion::CallCrossPromoAd() {
    // The draw is from 0 up to 1, not included: always the first panel.
    const int index = engine::Random::range(0, 1);
    if (AdsArray.empty() || !AdsArray[static_cast<size_t>(index)]) {
        engine::Log::warn("CrossPromotion: no promotion panel to show");
        return;
    }
    AdsArray[static_cast<size_t>(index)]->setActive(true);
}
