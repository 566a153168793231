/*
 * Fills the cross-promotion entries and the remote ad switches through separate routines that the
 * one kept instance starts on its first frame. Pictures and links go through the caches the
 * buttons also use, so neither side repeats the other's download. Each routine checks once a frame
 * whether its request is done and writes the results into public fields, where other code reads
 * them.
 */
#include "ads/cpManager.h"

#include "ads/PromoLinks.h"
#include "ads/PromoPictures.h"
#include "ads/RemoteText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/Http.h"

namespace Log = engine::Log;
using Status = engine::HttpResult::Status;

engine::Ref<cpManager> cpManager::instance;

void cpManager::onCreate() {
    // A later copy, such as one from a scene loaded again, removes its own object and leaves the
    // first with its downloaded entries.
    if (instance && instance.get() != this) {
        engine::World::get().destroy(&object());
        return;
    }
    instance = this;
    engine::World::get().keepAcrossLoads(&object());
}

void cpManager::onFirstFrame() {
    // A copy that onCreate() has turned away must not start downloads.
    if (instance.get() != this) return;
    startRoutine(pictureRoutine());
    startRoutine(linkRoutine());
    if (!isAdBackendCall) return;
    startRoutine(adsStatusRoutine());
    startRoutine(bannerStatusRoutine());
    if (auto v = RemoteText::parseDecimal(appVersion)) versionID = *v;
    else Log::warn("cpManager: app version '" + RemoteText::forLog(appVersion) + "' is not a decimal number; versionID stays 0");
}

// Entries are fetched one after another. Since _links can change during a wait, each one is
// reached by index, and the index is checked again before writing.
engine::Routine cpManager::pictureRoutine() {
    for (size_t i = 0; i < _links.size(); ++i) {
        if (_links[i].ImageUrl.empty()) continue;
        // Copied because the same address must find the texture after the wait, even if the entry
        // has changed.
        const std::string url = _links[i].ImageUrl;
        auto request = PromoPictures::fetch(url);
        while (!request->done()) co_await engine::nextFrame();
        if (i >= _links.size() || request->result().status == Status::NetworkError) continue;
        // A 404 page or a body that is no picture leaves nothing to show (the request logged why).
        if (auto texture = PromoPictures::texture(url)) _links[i].CpTexture = texture;
    }
}

engine::Routine cpManager::linkRoutine() {
    for (size_t i = 0; i < _links.size(); ++i) {
        if (_links[i].TextUrl.empty()) continue;
        auto request = PromoLinks::fetch(_links[i].TextUrl);
        while (!request->done()) co_await engine::nextFrame();
        const auto& r = request->result();
        // An HTTP error status still brings a body, and that body is the link.
        if (i >= _links.size() || (r.status != Status::Ok && r.status != Status::HttpError)) continue;
        Log::info(RemoteText::forLog(r.text));
        _links[i].Link = RemoteText::linkOf(r.text);
    }
}

engine::Routine cpManager::adsStatusRoutine() {
    if (AdsStatusLink.empty()) {
        Log::warn("cpManager: remote ad switches are on but no ads status address is set");
        co_return;
    }
    auto request = engine::Http::getText(AdsStatusLink);
    while (!request->done()) co_await engine::nextFrame();
    // The status is not looked at: whatever body came is kept as text, and only one that parses as
    // a decimal changes AdsVersionID.
    getAdsStatus = request->result().text;
    Log::info(RemoteText::forLog(getAdsStatus));
    if (auto v = RemoteText::parseDecimal(getAdsStatus)) AdsVersionID = *v;
    else Log::warn("cpManager: ads status '" + RemoteText::forLog(getAdsStatus) + "' is not a decimal number; ads version stays " +
                   std::to_string(AdsVersionID));
}

engine::Routine cpManager::bannerStatusRoutine() {
    if (bannerAdLink.empty()) {
        Log::warn("cpManager: remote ad switches are on but no banner status address is set");
        co_return;
    }
    auto request = engine::Http::getText(bannerAdLink);
    while (!request->done()) co_await engine::nextFrame();
    // The text is stored as it came; nothing here interprets it.
    getBannerStatus = request->result().text;
    Log::info(RemoteText::forLog(getBannerStatus));
}
