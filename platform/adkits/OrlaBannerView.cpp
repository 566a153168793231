/*
 * Keeps one strip object on screen for a banner ad. A filled load puts the strip up through
 * loadFilled(), and show() uses the same path to bring it back after hide(). hide(), destroy() and
 * the destructor all take it down through removeStrip(), and strip_ alone says whether it is up.
 */
#include "platform/adkits/OrlaBannerView.h"

#include "platform/adkits/AdBannerStrip.h"
#include "platform/adkits/OrlaKit.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

OrlaBannerView::OrlaBannerView(std::string unitId, OrlaAdSize size, OrlaAdPosition position)
    : OrlaAd("banner", std::move(unitId)), size_(size), position_(position) {
    // An enum can carry an integer that names no enumerator, so both values are checked and
    // replaced here. The messages call this->unitId() because the parameter of that name has
    // already been moved from.
    if (size_ != OrlaAdSize::Banner && size_ != OrlaAdSize::SmartBanner) {
        Log::warn("Orla: banner " + this->unitId() + " has an unknown size " + std::to_string(static_cast<int>(size)) +
                  "; using the standard banner");
        size_ = OrlaAdSize::Banner;
    }
    if (!validBannerPosition(static_cast<int>(position_))) {
        Log::warn("Orla: banner " + this->unitId() + " has an unknown position " +
                  std::to_string(static_cast<int>(position)) + "; using the bottom");
        position_ = OrlaAdPosition::Bottom;
    }
}

// A banner nobody holds any more leaves the screen with it.
OrlaBannerView::~OrlaBannerView() { removeStrip(); }

void OrlaBannerView::loadFilled() {
    // A reload while the strip is up keeps the existing one instead of stacking a second.
    if (!strip_) strip_ = &AdBannerStrip::open(size_, position_)->object();
}

void OrlaBannerView::show() {
    OrlaKit::record("show banner " + unitId());
    // Without a loaded ad this does nothing and raises no onAdFailedToShow, unlike the full-screen
    // ads.
    if (isLoaded()) loadFilled();
}

void OrlaBannerView::hide() {
    OrlaKit::record("hide banner " + unitId());
    // The loaded state is left alone, which is what lets a later show() restore the strip without
    // a new load.
    removeStrip();
}

void OrlaBannerView::destroy() {
    OrlaAd::destroy();
    removeStrip();
}

void OrlaBannerView::removeStrip() {
    if (SceneObject* s = strip_.get()) World::get().destroy(s);
    strip_.reset();
}

}  // namespace engine
