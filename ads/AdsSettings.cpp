/*
 * Copies values from the settings table into the ad manager and the remote configuration manager,
 * and answers link queries straight from the table. Values out of range are replaced by defaults
 * with a warning, so the receiving code can use them unchecked. The managers hold copies, so a
 * later change in the table reaches them only through another applyTo.
 */
#include "ads/AdsSettings.h"

#include <algorithm>
#include <cctype>

#include "ads/AdCalls.h"
#include "ads/cpManager.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"

namespace Settings = engine::Settings;

namespace {
// Cross-promotion entries are numbered from 0; the first number with no address ends the list.
constexpr int kMaxEntries = 32;

// An unset key gives the default silently; a value such as 7 gives it with a warning.
engine::OrlaAdPosition position(const std::string& key, engine::OrlaAdPosition def) {
    if (!Settings::has(key)) return def;
    const int p = Settings::getInt(key, static_cast<int>(def));
    if (engine::validBannerPosition(p)) return static_cast<engine::OrlaAdPosition>(p);
    engine::Log::warn("Settings: " + key + " must be 0 to 6; using " + std::to_string(static_cast<int>(def)));
    return def;
}
}  // namespace

namespace AdsSettings {
// Must run before the component's first frame, which reads the ids and TestAds to start the
// networks.
void applyTo(AdCalls& ads) {
    ads.Orla_Interstitial_Android = Settings::get("ads.orla.interstitial_unit");
    ads.Orla_Banner_Android1 = Settings::get("ads.orla.banner1_unit");
    ads.Orla_Banner_Android2 = Settings::get("ads.orla.banner2_unit");
    ads.Orla_Rewarded_Android = Settings::get("ads.orla.rewarded_unit");
    ads.sampleInterstitialId = Settings::get("ads.orla.sample_interstitial_unit", "orla-sample-interstitial");
    ads.sampleBannerId = Settings::get("ads.orla.sample_banner_unit", "orla-sample-banner");
    ads.sampleRewardedId = Settings::get("ads.orla.sample_rewarded_unit", "orla-sample-rewarded");
    ads.VelaIdAndroid = Settings::get("ads.vela.game_id");
    ads.TestAds = Settings::getBool("ads.test_ads", false);
    ads.TwoBanners = Settings::getBool("ads.two_banners", false);
    const int type = Settings::getInt("ads.banner_type", 0);
    if (type != 0 && type != 1) engine::Log::warn("Settings: ads.banner_type must be 0 or 1; using 0");
    // Only 1 selects the full-width banner; 2, say, is warned about and becomes the standard one.
    ads._bannerType = type == 1 ? AdSizes::SmartBanner : AdSizes::Banner;
    ads._bannerPosition1 = position("ads.banner_position1", engine::OrlaAdPosition::Bottom);
    ads._bannerPosition2 = position("ads.banner_position2", engine::OrlaAdPosition::Top);
}

void applyTo(cpManager& manager) {
    manager.isAdBackendCall = Settings::getBool("remote.ad_backend_call", false);
    manager.AdsStatusLink = Settings::get("remote.ads_status_url");
    manager.bannerAdLink = Settings::get("remote.banner_status_url");
    manager.AdsVersionID = Settings::getFloat("remote.ads_version", 0.0f);
    manager.appVersion = Settings::get("app.version", "1.0");
    // Cleared first, so applying the settings again does not double the entries.
    manager._links.clear();
    for (int i = 0; i < kMaxEntries; ++i) {
        const std::string prefix = "cp." + std::to_string(i) + ".";
        // Either address is enough to keep an entry. With entries 0, 1 and 3 set, the loop stops
        // at 2 and entry 3 is not read.
        if (!Settings::has(prefix + "text_url") && !Settings::has(prefix + "image_url")) break;
        cpManager::Links entry;
        entry.name = Settings::get(prefix + "name");
        entry.TextUrl = Settings::get(prefix + "text_url");
        entry.ImageUrl = Settings::get(prefix + "image_url");
        manager._links.push_back(std::move(entry));
    }
}

std::string privacyPolicyUrl() { return Settings::get("links.privacy_policy_url"); }
std::string moreGamesUrl() { return Settings::get("links.more_games_url"); }

std::string socialPageId() {
    std::string id = Settings::get("links.social_page_id");
    // The unsigned char parameter matters: isalnum is undefined for negative values, which plain
    // char can give for non-ASCII bytes. An empty id passes and is returned without a warning.
    const bool plain = std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
    if (!plain) {
        engine::Log::warn("Settings: links.social_page_id must be letters, digits, '.' or '_'; the social button does nothing");
        return "";
    }
    return id;
}
}  // namespace AdsSettings
