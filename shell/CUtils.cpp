#include "shell/CUtils.h"

#include "platform/core/Scenes.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Keys.h"
#include "shell/ScreenFader.h"

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
    if (useScreenFader && ScreenFader::instance) ScreenFader::instance->GotoScene(sceneIndex);
    else DoLoadScene(sceneIndex);
}

void CUtils::DoLoadScene(int sceneIndex) { engine::Scenes::load(sceneIndex); }

void CUtils::ReloadScene(bool useScreenFader) { LoadScene(engine::Scenes::activeIndex(), useScreenFader); }

int CUtils::IncreaseNumofEnterScene(const std::string& sceneName) {
    int n = GetNumofEnterScene(sceneName) + 1;
    SetNumofEnterScene(sceneName, n);
    return n;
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
