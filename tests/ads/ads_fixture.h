#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ads/AdCalls.h"
#include "ads/cpManager.h"
#include "platform/adkits/AdKits.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/NativeActivity.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"
#include "shell/CPlayerPrefs.h"
#include "shell/RewardHandlers.h"
#include "ads/PromoLinks.h"
#include "ads/PromoPictures.h"

// A fresh world, store, settings and kits; URLs are recorded, not opened.
struct AdsTest : ::testing::Test {
    void SetUp() override {
        engine::World::reset();
        PromoPictures::forget();
        PromoLinks::forget();
        engine::Scenes::clearBuildList();
        engine::Settings::clear();
        engine::Log::clear();
        engine::Log::setQuiet(true);
        engine::Random::seed(1);
        engine::AdKits::init();
        engine::Prefs::setStore(nullptr);
        CPlayerPrefs::resetForTests();
        engine::UrlOpener::setRecordOnly(true);
        engine::UrlOpener::clearOpened();
        engine::NativeActivity::clearRecords();
        AdCalls::OnRewardCompleted.clear();
        RewardHandlers::Set("unlockFidget", {});
        // Ads answer in a frame or two, and a phone with room for both networks.
        engine::Settings::set("ads.orla.latency_s", "0.05");
        engine::Settings::set("ads.vela.latency_s", "0.05");
        engine::Settings::set("ads.ad_length_s", "0.5");
        engine::Settings::set("device.os", "Android OS 12 / API-31");
        engine::Settings::set("device.memory_mb", "4096");
    }
    void TearDown() override {
        engine::World::reset();
        PromoPictures::forget();
        PromoLinks::forget();
        engine::Settings::clear();
        AdCalls::OnRewardCompleted.clear();
        RewardHandlers::Set("unlockFidget", {});
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::get().frame(engine::Time::kFixedStep60);
    }

    // An ad manager the way the set-up builds it: test mode (sample units) and a Vela game id.
    static AdCalls* addManager(bool twoBanners = false) {
        engine::SceneObject* o = engine::World::get().create("AdCalls");
        auto* ads = o->addComponent<AdCalls>();
        ads->TestAds = true;
        ads->sampleInterstitialId = "sample-interstitial";
        ads->sampleBannerId = "sample-banner";
        ads->sampleRewardedId = "sample-rewarded";
        ads->VelaIdAndroid = "vela-game";
        ads->TwoBanners = twoBanners;
        return ads;
    }
    // A remote configuration manager with nothing to fetch: the values are as if downloaded.
    static cpManager* addRemote(bool backend, const std::string& appVersion, float adsVersionID, const std::string& banner) {
        auto* m = engine::World::get().create("cpManager")->addComponent<cpManager>();
        m->isAdBackendCall = backend;
        m->appVersion = appVersion;
        m->AdsVersionID = adsVersionID;
        m->getBannerStatus = banner;
        return m;
    }
};
