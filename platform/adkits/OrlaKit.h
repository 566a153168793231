#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adkits/AdNetworkConfig.h"
#include "platform/adkits/BannerLayout.h"

namespace engine {

class OrlaInterstitial;
class OrlaRewardedAd;
class OrlaBannerView;

// The Orla ad network's kit, simulated: ads load after a set latency, fill as the settings say
// and show on an AdScreen. Settings are read by initialize().
class OrlaKit {
public:
    // Reads the settings; onComplete runs in a later frame.
    static void initialize(std::function<void()> onComplete);
    static bool isInitialized();  // initialize() was called (its completion may still be queued)
    static const AdNetworkConfig& config();

    static std::shared_ptr<OrlaInterstitial> createInterstitial(const std::string& unitId);
    static std::shared_ptr<OrlaRewardedAd> createRewardedAd(const std::string& unitId);
    static std::shared_ptr<OrlaBannerView> createBannerView(const std::string& unitId, OrlaAdSize size,
                                                            OrlaAdPosition position);

    // What the kit was asked: "initialize", "load interstitial <unit>", "show rewarded <unit>", ...
    static const std::vector<std::string>& log();
    static void record(const std::string& line);
    // Forgets initialisation, settings and the log (on World::onReset).
    static void reset();
};

}  // namespace engine
