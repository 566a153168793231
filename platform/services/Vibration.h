#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Haptic feedback. The desktop has no motor: requests are only recorded.
namespace Vibration {
void vibrate(int64_t milliseconds);  // a negative length is refused with a log line
const std::vector<int64_t>& requests();
void clearRequests();
}  // namespace Vibration

}  // namespace engine
