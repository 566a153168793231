#pragma once
#include "platform/core/Component.h"

// An interstitial when its scene starts, and the switch that turns every ad off for good.
class callandremoveads : public engine::Component {
    ENGINE_COMPONENT(callandremoveads)
public:
    void onFirstFrame() override { callingAds(); }
    static void callingAds();
    static void removeAds();
};
