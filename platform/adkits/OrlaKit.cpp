/*
 * Holds the Orla network's global state and creates its ad objects. initialize() reads the
 * settings that later loads and shows consult, and ads append their requests to the shared log
 * through record(). Ads are made with make_shared because their event delivery needs a shared
 * owner.
 */
#include "platform/adkits/OrlaKit.h"

#include "platform/adkits/AdKits.h"
#include "platform/adkits/OrlaBannerView.h"
#include "platform/adkits/OrlaInterstitial.h"
#include "platform/adkits/OrlaRewardedAd.h"

namespace engine {
namespace {
struct State {
    bool initialized = false;
    AdNetworkConfig config;
    std::vector<std::string> log;
};
// A function-local static is built on first use, so callers don't depend on the initialisation
// order of globals.
State& state() {
    static State s;
    return s;
}
}  // namespace

// The kit counts as initialised before onComplete runs, so a load made right after this call is
// accepted. Calling it again reads the settings afresh and keeps the log.
void OrlaKit::initialize(std::function<void()> onComplete) {
    state().initialized = true;
    state().config = readAdNetworkConfig("orla");
    record("initialize");
    if (onComplete) AdKits::post(std::move(onComplete));
}

bool OrlaKit::isInitialized() { return state().initialized; }
const AdNetworkConfig& OrlaKit::config() { return state().config; }

std::shared_ptr<OrlaInterstitial> OrlaKit::createInterstitial(const std::string& unitId) {
    return std::make_shared<OrlaInterstitial>(unitId);
}
std::shared_ptr<OrlaRewardedAd> OrlaKit::createRewardedAd(const std::string& unitId) {
    return std::make_shared<OrlaRewardedAd>(unitId);
}
std::shared_ptr<OrlaBannerView> OrlaKit::createBannerView(const std::string& unitId, OrlaAdSize size,
                                                          OrlaAdPosition position) {
    return std::make_shared<OrlaBannerView>(unitId, size, position);
}

const std::vector<std::string>& OrlaKit::log() { return state().log; }
void OrlaKit::record(const std::string& line) { state().log.push_back(line); }
// Assigns over the same object, so references from config() and log() stay valid but now see
// default settings and an empty log.
void OrlaKit::reset() { state() = State{}; }

}  // namespace engine
