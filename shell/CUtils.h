#pragma once
#include <string>
#include <vector>

// Shared operations of the shell: scene loading, the start-up values, store and social links,
// action times and the template's ad hooks (which show no ad).
class CUtils {
public:
    static void LoadScene(int sceneIndex, bool useScreenFader);
    static void DoLoadScene(int sceneIndex);
    static void ReloadScene(bool useScreenFader);

    static int IncreaseNumofEnterScene(const std::string& sceneName);
    // The secure keys the start-up and the first visit of each scene read and write.
    static std::vector<std::string> KeysAtStart();
    static int GetNumofEnterScene(const std::string& sceneName);
    static void SetNumofEnterScene(const std::string& sceneName, int value);

    static void SetInitGame();
    static bool IsGameInitialzied();

    static void SetAndroidVersion(const std::string& v);
    static void SetIOSVersion(const std::string& v);
    static void SetWindowsPhoneVersion(const std::string& v);
    static std::string GetAndroidVersion();
    static std::string GetIOSVersion();
    static std::string GetWindowsPhoneVersion();

    // Store and social links, through the app's native activity and the URL opener.
    static void RateGame();
    static void OpenStore();
    static void OpenStore(const std::string& id);
    static void LikeFacebookPage(const std::string& faceID);
    static void ShowToast(const std::string& message);

    // Template ad hooks: they keep the action time of "show_ads" and show nothing.
    static void ShowInterstitialAd();
    static void ShowBannerAd();
    static void ShowFixedBannerAd();
    static void CloseBannerAd();

    // Times of actions, in seconds since 1970, kept in the secure store under action + "_time".
    static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime = true);
    static void SetActionTime(const std::string& action);
    static double GetActionTime(const std::string& action);
    static double GetCurrentTime();

private:
    static bool TemplateAdsOff();  // "buy_item" or "remove_ads"
};
