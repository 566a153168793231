#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Signal.h"

namespace engine {

// What every Orla ad object shares: one unit id, load with an empty request, the loaded state, and
// the kit's events. Events reach the game in a later frame; an ad that was destroyed or released
// gets none. Use the OrlaKit::create... functions: the events need the ad held by a shared_ptr.
class OrlaAd : public std::enable_shared_from_this<OrlaAd> {
public:
    OrlaAd(std::string kind, std::string unitId);
    virtual ~OrlaAd() = default;
    OrlaAd(const OrlaAd&) = delete;
    OrlaAd& operator=(const OrlaAd&) = delete;

    const std::string& unitId() const { return unitId_; }
    void load();  // after the network's latency: onAdLoaded, or onAdFailedToLoad
    bool isLoaded() const { return loaded_ && !destroyed_; }
    virtual void show() = 0;
    virtual void destroy();
    bool destroyed() const { return destroyed_; }

    Signal<> onAdLoaded;
    Signal<std::string> onAdFailedToLoad;
    Signal<> onAdOpening;
    Signal<> onAdClosed;
    Signal<std::string> onAdFailedToShow;

protected:
    // Full-screen show on an AdScreen; a shown ad is used up and must be loaded again.
    void showFullScreen(bool rewarded);
    virtual void loadFilled() {}     // the banner puts its strip up
    virtual void watchedToEnd() {}   // the rewarded ad grants its reward
    // Queues fn for a later frame; it runs only if the ad is still held and not destroyed.
    void post(std::function<void(OrlaAd&)> fn, float delaySeconds = 0.0f);
    const std::string& kind() const { return kind_; }

private:
    std::string kind_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    uint64_t request_ = 0;  // only the latest load answers
};

}  // namespace engine
