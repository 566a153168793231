#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The app's native activity: store page, toast, installed-app checks. Every call is recorded.
namespace NativeActivity {
struct Call {
    std::string method, arg;
};
// "OpenStore" opens market://details?id=<arg> through UrlOpener; "linkGooglePlay" opens the game's
// own store page (package from setting "app.package"); "showToast" hands arg to the toast hook.
// Unknown methods and malformed package names are logged and do nothing.
void call(const std::string& method, const std::string& arg);
bool isAppInstalled(const std::string& package);  // no other apps on the desktop: false
void setToastHook(std::function<void(const std::string&)> hook);
const std::vector<Call>& calls();
const std::vector<std::string>& toasts();
void clearRecords();
}  // namespace NativeActivity

}  // namespace engine
