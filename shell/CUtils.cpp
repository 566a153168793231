/*
 * Helpers that turn game requests into calls on the scene loader, the native activity, the URL
 * opener and the secure store, while keeping no state of their own. What has to last, such as
 * visit counters, version texts, purchase flags and action times, goes through CPlayerPrefs under
 * names taken from Keys. ShowInterstitialAd combines two of these: the purchase flags are checked
 * first, then the time since the last stamp.
 */
#include "shell/CUtils.h"

#include <chrono>

#include "platform/core/Scenes.h"
#include "platform/services/NativeActivity.h"
#include "platform/services/UrlOpener.h"
#include "shell/CPlayerPrefs.h"
#include "shell/JobWorker.h"
#include "shell/Keys.h"
#include "shell/SceneNames.h"
#include "shell/ScreenFader.h"

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
    // Without a fader in place the scene still loads, only without the fade, so callers need not
    // check for one.
    if (useScreenFader && ScreenFader::instance) ScreenFader::instance->GotoScene(sceneIndex);
    else DoLoadScene(sceneIndex);
}

void CUtils::DoLoadScene(int sceneIndex) { engine::Scenes::load(sceneIndex); }

void CUtils::ReloadScene(bool useScreenFader) { LoadScene(engine::Scenes::activeIndex(), useScreenFader); }

// Counts this visit and returns the new total, so a first visit gives 0 + 1 = 1.
int CUtils::IncreaseNumofEnterScene(const std::string& sceneName) {
    int n = GetNumofEnterScene(sceneName) + 1;
    SetNumofEnterScene(sceneName, n);
    return n;
}
// A secure key added to the start-up or to a scene's first visit belongs here too, or its first
// write has to derive the encryption key during a frame.
std::vector<std::string> CUtils::KeysAtStart() {
    std::vector<std::string> keys;
    for (const char* scene : {SceneNames::Opening, SceneNames::Home, SceneNames::ModeSelection, SceneNames::MainMenu,
                              SceneNames::Worlds, SceneNames::LevelList, SceneNames::Level, SceneNames::Board,
                              SceneNames::PopItPuzzle, SceneNames::Trading})
        keys.push_back(Keys::numof_enter_scene(scene));
    for (const std::string& key : {Keys::init_game, Keys::android_version, Keys::ios_version, Keys::wp_version, Keys::music_enabled})
        keys.push_back(key);
    return keys;
}
int CUtils::GetNumofEnterScene(const std::string& sceneName) {
    return CPlayerPrefs::GetInt(Keys::numof_enter_scene(sceneName), 0);
}
void CUtils::SetNumofEnterScene(const std::string& sceneName, int value) {
    CPlayerPrefs::SetInt(Keys::numof_enter_scene(sceneName), value);
}

void CUtils::SetInitGame() { CPlayerPrefs::SetBool(Keys::init_game, true); }
bool CUtils::IsGameInitialzied() { return CPlayerPrefs::GetBool(Keys::init_game, false); }

void CUtils::SetAndroidVersion(const std::string& v) { CPlayerPrefs::SetString(Keys::android_version, v); }
void CUtils::SetIOSVersion(const std::string& v) { CPlayerPrefs::SetString(Keys::ios_version, v); }
void CUtils::SetWindowsPhoneVersion(const std::string& v) { CPlayerPrefs::SetString(Keys::wp_version, v); }
std::string CUtils::GetAndroidVersion() { return CPlayerPrefs::GetString(Keys::android_version, "1.0"); }
std::string CUtils::GetIOSVersion() { return CPlayerPrefs::GetString(Keys::ios_version, "1.0"); }
std::string CUtils::GetWindowsPhoneVersion() { return CPlayerPrefs::GetString(Keys::wp_version, "1.0"); }

void CUtils::RateGame() {
    if (JobWorker::instance && JobWorker::instance->onLink2Store) JobWorker::instance->onLink2Store();
    OpenStore();
    // Records that the store was asked for; whether a rating was left is not known here.
    CPlayerPrefs::SetBool(Keys::rate_game, true);
}

void CUtils::OpenStore() { engine::NativeActivity::call("linkGooglePlay", ""); }
void CUtils::OpenStore(const std::string& id) { engine::NativeActivity::call("OpenStore", id); }

void CUtils::LikeFacebookPage(const std::string& faceID) {
    engine::UrlOpener::open("fb://page/" + faceID);
    CPlayerPrefs::SetBool(Keys::like_page(faceID), true);
}

void CUtils::ShowToast(const std::string& message) { engine::NativeActivity::call("showToast", message); }

bool CUtils::TemplateAdsOff() {
    return CPlayerPrefs::GetBool(Keys::buy_item, false) || CPlayerPrefs::GetBool(Keys::remove_ads, false);
}

void CUtils::ShowInterstitialAd() {
    if (TemplateAdsOff()) return;
    // Stamps at most once per 120 seconds: after a stamp at 1000, a call at 1119.9 counts as 119
    // whole seconds and changes nothing, while one at 1120 stamps anew.
    if (IsActionAvailable(Keys::show_ads, 120, true)) SetActionTime(Keys::show_ads);
}

void CUtils::ShowBannerAd() {}

void CUtils::ShowFixedBannerAd() {
    if (TemplateAdsOff()) return;
    if (JobWorker::instance && JobWorker::instance->onShowFixedBanner) JobWorker::instance->onShowFixedBanner();
}

void CUtils::CloseBannerAd() {}

bool CUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
    const std::string key = Keys::action_time(action);
    // Asked first because GetActionTime gives 0 for a missing key, which would look like an action
    // done in 1970.
    if (CPlayerPrefs::HasKey(key)) {
        const double elapsed = GetCurrentTime() - GetActionTime(action);
        return static_cast<int64_t>(elapsed) >= time;
    }
    if (availableFirstTime) return true;
    // Starts the wait now; otherwise the key would stay missing and later calls would be refused
    // as well.
    SetActionTime(action);
    return false;
}

void CUtils::SetActionTime(const std::string& action) {
    CPlayerPrefs::SetDouble(Keys::action_time(action), GetCurrentTime());
}

double CUtils::GetActionTime(const std::string& action) { return CPlayerPrefs::GetDouble(Keys::action_time(action)); }

double CUtils::GetCurrentTime() {
    using namespace std::chrono;
    // Wall-clock time, because stamps are compared with ones saved in earlier runs. If the clock
    // is set back, the elapsed time shrinks and the action waits longer.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
