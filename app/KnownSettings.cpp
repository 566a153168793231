#include "app/KnownSettings.h"

#include "platform/services/SettingsKeys.h"

// The game's settings keys, one table. A mode may add a line here or declare its own keys with
// engine::Settings::declareKeys from its set-up. '#' stands for a number.
void declareGameSettings() {
    engine::Settings::declareKeys({
        // device facts and time-outs
        "device.memory_mb", "device.os", "http.connect_timeout_s", "http.timeout_s",
        // simulated ad networks
        "ads.orla.latency_s", "ads.vela.latency_s", "ads.orla.fill", "ads.vela.fill", "ads.orla.show_fail",
        "ads.vela.show_fail", "ads.ad_length_s", "review.error",
        // ad units and layout
        "ads.orla.interstitial_unit", "ads.orla.banner1_unit", "ads.orla.banner2_unit", "ads.orla.rewarded_unit",
        "ads.test_ads", "ads.orla.sample_interstitial_unit", "ads.orla.sample_banner_unit",
        "ads.orla.sample_rewarded_unit", "ads.vela.game_id", "ads.two_banners", "ads.banner_type",
        "ads.banner_position#",
        // remote switches, cross-promotion and links
        "remote.ad_backend_call", "remote.ads_status_url", "remote.banner_status_url", "remote.ads_version",
        "app.version", "app.package", "cp.#.name", "cp.#.text_url", "cp.#.image_url", "links.privacy_policy_url",
        "links.more_games_url", "links.social_page_id",
        // the secure store's keys
        "prefs.salt", "prefs.kdf_salt",
        // the trading game's development keys
        "dev.shortcuts",
    });
}
