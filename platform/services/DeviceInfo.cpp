/*
 * Reports the device's memory and operating system: a setting wins, then the system is asked, and
 * a fixed value stands in if that fails.
 */
#include "platform/services/DeviceInfo.h"

#include "platform/services/Settings.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include <sys/utsname.h>
#include <unistd.h>

namespace engine::DeviceInfo {

// The kernel's figure is in kB: "MemTotal:  2048000 kB" gives 2000.
int memTotalMB(std::string_view meminfo) {
    const std::string_view label = "MemTotal:";
    const size_t at = meminfo.find(label);
    if (at == std::string_view::npos) return 0;
    size_t i = at + label.size();
    while (i < meminfo.size() && meminfo[i] == ' ') ++i;
    long long kb = 0;
    // from_chars does not skip spaces, hence the loop above; it stops by itself before the unit.
    if (std::from_chars(meminfo.data() + i, meminfo.data() + meminfo.size(), kb).ec != std::errc() || kb <= 0)
        return 0;
    return static_cast<int>(kb / 1024);
}

int systemMemoryMB() {
    if (Settings::has("device.memory_mb")) return Settings::getInt("device.memory_mb", 0);
    std::ifstream in("/proc/meminfo");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (const int mb = memTotalMB(text); mb > 0) return mb;
    // Used when /proc/meminfo gives nothing. The product is taken in long long because long may
    // have 32 bits.
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024)) : 0;
}

std::string operatingSystem() {
    if (Settings::has("device.os")) return Settings::get("device.os");
    utsname u{};
    if (uname(&u) != 0) return "Unknown";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}
}  // namespace engine::DeviceInfo
