#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine::UrlOpener {
namespace {
// Web links, the two stores' app pages and the social app page.
constexpr std::array<std::string_view, 5> kSchemes = {"http", "https", "market", "itms-apps", "fb"};

bool g_recordOnly = false;
std::vector<std::string>& record() {
    static std::vector<std::string> r;
    return r;
}
std::vector<pid_t>& children() {
    static std::vector<pid_t> c;
    return c;
}

// Finished handlers are collected without waiting, so no frame ever blocks on them.
void reapChildren() {
    auto& c = children();
    c.erase(std::remove_if(c.begin(), c.end(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
            c.end());
}

std::string printable(std::string_view url) {
    std::string out(url.substr(0, 200));
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) ch = '?';
    return out;
}
}  // namespace

bool isAllowed(std::string_view url) {
    for (const char ch : url)
        if (static_cast<unsigned char>(ch) <= 0x20 || static_cast<unsigned char>(ch) >= 0x7F) return false;
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

bool open(const std::string& url) {
    if (!isAllowed(url)) {
        Log::warn("UrlOpener: refused '" + printable(url) + "'");
        return false;
    }
    record().push_back(url);
    if (g_recordOnly) return true;
    reapChildren();
    // No shell: the URL is one argument; it starts with a scheme, so it cannot pass for an option.
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); err != 0) {
        Log::warn("UrlOpener: cannot start xdg-open: " + std::string(strerror(err)));
        return false;
    }
    children().push_back(pid);
    return true;
}

void setRecordOnly(bool recordOnly) { g_recordOnly = recordOnly; }
const std::vector<std::string>& opened() { return record(); }
void clearOpened() { record().clear(); }
}  // namespace engine::UrlOpener
