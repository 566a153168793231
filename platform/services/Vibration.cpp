/*
 * Keeps a bounded list of the vibration lengths asked for; zero is recorded like any positive
 * length.
 */
#include "platform/services/Vibration.h"

#include "platform/core/Log.h"

#include <string>

namespace engine::Vibration {
namespace {
std::vector<int64_t>& record() {
    static std::vector<int64_t> r;
    return r;
}
}  // namespace

void vibrate(int64_t milliseconds) {
    if (milliseconds < 0) {
        Log::warn("Vibration: refused a length of " + std::to_string(milliseconds) + " ms");
        return;
    }
    auto& r = record();
    // Dropping half at once keeps the shifting rare; the list never exceeds 4096 entries.
    if (r.size() >= 4096) r.erase(r.begin(), r.begin() + 2048);  // a long session must not grow without bound
    r.push_back(milliseconds);
}

const std::vector<int64_t>& requests() { return record(); }
void clearRequests() { record().clear(); }
}  // namespace engine::Vibration
