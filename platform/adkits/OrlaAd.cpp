/*
 * Runs the load, show and destroy cycle that the Orla ad kinds build on. A load decides at once
 * whether it fills and posts the answer for after the latency; a full-screen show spends the
 * loaded ad, opens an AdScreen and turns that screen's callbacks into ad events. Every event goes
 * through post(), which holds the ad weakly, so neither the queue nor the screen keeps an ad
 * alive.
 */
#include "platform/adkits/OrlaAd.h"

#include "platform/adkits/AdKits.h"
#include "platform/adkits/AdScreen.h"
#include "platform/adkits/OrlaKit.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace engine {

OrlaAd::OrlaAd(std::string kind, std::string unitId) : kind_(std::move(kind)), unitId_(std::move(unitId)) {}

// The destroyed flag is tested at delivery, not when queueing, so destroy() also silences events
// already waiting. The locked pointer keeps the ad alive while fn runs, even if a handler drops
// the last outside reference.
void OrlaAd::post(std::function<void(OrlaAd&)> fn, float delaySeconds) {
    std::weak_ptr<OrlaAd> weak = weak_from_this();
    if (weak.expired()) {
        Log::warn("Orla: " + kind_ + " " + unitId_ + " is not held by a shared_ptr; its events are dropped");
        return;
    }
    AdKits::post(
        [weak, fn = std::move(fn)] {
            if (auto ad = weak.lock(); ad && !ad->destroyed_) fn(*ad);
        },
        delaySeconds);
}

void OrlaAd::load() {
    OrlaKit::record("load " + kind_ + " " + unitId_);
    if (destroyed_) {
        Log::warn("Orla: load of a destroyed " + kind_ + " " + unitId_ + " ignored");
        return;
    }
    loaded_ = false;
    // Counted before the initialisation check, so even a refused load cancels an earlier one still
    // waiting. With loads 1 and 2 pending, answer 1 finds request_ at 2 and returns without an
    // event.
    const uint64_t request = ++request_;
    if (!OrlaKit::isInitialized()) {
        Log::warn("Orla: load of " + kind_ + " " + unitId_ + " before the kit was initialised");
        post([](OrlaAd& ad) { ad.onAdFailedToLoad.invoke("Orla kit is not initialised"); });
        return;
    }
    const AdNetworkConfig& c = OrlaKit::config();
    // The outcome is fixed now, not after the latency, and a random number is drawn only when the
    // fill setting needs one.
    const bool fills = fillSucceeds(c.fill, fillNeedsDraw(c.fill) ? Random::value() : 0.0f);
    post(
        [request, fills](OrlaAd& ad) {
            if (request != ad.request_) return;  // a newer load replaced this one
            if (!fills) {
                ad.onAdFailedToLoad.invoke("No fill");
                return;
            }
            // Set before loadFilled() and the event, so a handler of onAdLoaded can call show()
            // straight away.
            ad.loaded_ = true;
            ad.loadFilled();
            ad.onAdLoaded.invoke();
        },
        c.latencySeconds);
}

void OrlaAd::destroy() {
    OrlaKit::record("destroy " + kind_ + " " + unitId_);
    destroyed_ = true;
    loaded_ = false;
}

void OrlaAd::showFullScreen(bool rewarded) {
    OrlaKit::record("show " + kind_ + " " + unitId_);
    if (destroyed_) {
        Log::warn("Orla: show of a destroyed " + kind_ + " " + unitId_ + " ignored");
        return;
    }
    if (!loaded_) {
        Log::warn("Orla: show of " + kind_ + " " + unitId_ + " before it loaded; nothing shown");
        post([](OrlaAd& ad) { ad.onAdFailedToShow.invoke("Ad is not ready"); });
        return;
    }
    // Refused before loaded_ is cleared, so the ad stays loaded and can be shown once the other
    // screen is gone.
    if (AdScreen::current()) {
        post([](OrlaAd& ad) { ad.onAdFailedToShow.invoke("Another ad is showing"); });
        return;
    }
    // Cleared ahead of the showFail check: a show that fails there uses up the ad too.
    loaded_ = false;
    if (OrlaKit::config().showFail) {
        post([](OrlaAd& ad) { ad.onAdFailedToShow.invoke("The ad could not be shown"); });
        return;
    }
    AdScreen* screen = AdScreen::open({"Orla", rewarded, OrlaKit::config().adLengthSeconds});
    std::weak_ptr<OrlaAd> weak = weak_from_this();
    screen->onWatched = [weak] {
        if (auto ad = weak.lock()) ad->watchedToEnd();
    };
    screen->onClosed = [weak](bool) {
        if (auto ad = weak.lock()) ad->post([](OrlaAd& a) { a.onAdClosed.invoke(); });
    };
    post([](OrlaAd& ad) { ad.onAdOpening.invoke(); });
}

}  // namespace engine
