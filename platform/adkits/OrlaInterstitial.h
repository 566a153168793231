#pragma once
#include "platform/adkits/OrlaAd.h"

namespace engine {

// An Orla interstitial: a full-screen ad the player may close at once.
class OrlaInterstitial : public OrlaAd {
public:
    explicit OrlaInterstitial(std::string unitId) : OrlaAd("interstitial", std::move(unitId)) {}
    void show() override { showFullScreen(false); }
};

}  // namespace engine
