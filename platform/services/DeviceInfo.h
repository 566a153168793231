#pragma once
#include <string>
#include <string_view>

namespace engine {

// Facts about the device that ad rules and quality choices read. Settings override each fact
// ("device.memory_mb", "device.os"), so a desktop run can pose as a phone.
namespace DeviceInfo {
int systemMemoryMB();
std::string operatingSystem();  // e.g. "Linux 6.1.0-18-amd64 x86_64"
int memTotalMB(std::string_view meminfo);  // MemTotal from /proc/meminfo text; 0 if absent
}  // namespace DeviceInfo

}  // namespace engine
