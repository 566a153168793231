/*
 * Stands in for native calls on the desktop by dispatching on the method name and recording what
 * was asked. Calls, toasts and the toast hook share one process-wide record without a lock, so
 * callers must not use it from several threads at once.
 */
#include "platform/services/NativeActivity.h"

#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace engine::NativeActivity {
namespace {
struct Records {
    std::vector<Call> calls;
    std::vector<std::string> toasts;
    std::function<void(const std::string&)> toastHook;
};
Records& records() {
    static Records r;
    return r;
}

// Package names are dotted identifiers; anything else must not reach the store URL.
bool isPackageName(const std::string& s) {
    // The unsigned char parameter matters: isalnum is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_';
    });
}

void openStorePage(const std::string& package) {
    if (isPackageName(package)) UrlOpener::open("market://details?id=" + package);
    else Log::warn("NativeActivity: no store page for package name '" + package + "'");
}
}  // namespace

void call(const std::string& method, const std::string& arg) {
    // Recorded before the dispatch, so unknown methods and refused package names also show up in
    // calls().
    records().calls.push_back({method, arg});
    if (method == "OpenStore") {
        openStorePage(arg);
    } else if (method == "linkGooglePlay") {
        openStorePage(Settings::get("app.package"));  // the game's own store page
    } else if (method == "showToast") {
        // Stored before the hook runs, so a hook that reads toasts() already finds this one.
        records().toasts.push_back(arg);
        if (records().toastHook) records().toastHook(arg);
    } else {
        Log::warn("NativeActivity: unknown method '" + method + "'");
    }
}

bool isAppInstalled(const std::string& package) {
    records().calls.push_back({"isAppInstalled", package});
    return false;
}

void setToastHook(std::function<void(const std::string&)> hook) { records().toastHook = std::move(hook); }
const std::vector<Call>& calls() { return records().calls; }
const std::vector<std::string>& toasts() { return records().toasts; }
// Empties both lists but leaves the toast hook installed.
void clearRecords() {
    records().calls.clear();
    records().toasts.clear();
}
}  // namespace engine::NativeActivity
