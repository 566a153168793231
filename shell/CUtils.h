#pragma once
#include <string>

// Shared operations of the shell: scene loading and the start-up values.
class CUtils {
public:
    static void LoadScene(int sceneIndex, bool useScreenFader);
    static void DoLoadScene(int sceneIndex);
    static void ReloadScene(bool useScreenFader);

    static int IncreaseNumofEnterScene(const std::string& sceneName);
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
};
