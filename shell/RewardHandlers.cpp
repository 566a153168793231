/*
 * Keeps one handler per reward name: a later Set replaces the earlier handler, and Deliver leaves
 * it registered, so the same reward can be delivered again and run it again.
 */
#include "shell/RewardHandlers.h"

#include <map>

namespace RewardHandlers {
namespace {
std::map<std::string, std::function<void()>>& table() {
    static std::map<std::string, std::function<void()>> t;
    return t;
}
}  // namespace
void Set(const std::string& reward, std::function<void()> handler) {
    if (handler) table()[reward] = std::move(handler);
    else table().erase(reward);
}
bool Deliver(const std::string& reward) {
    auto it = table().find(reward);
    if (it == table().end()) return false;
    auto fn = it->second;  // the handler may replace itself
    fn();
    return true;
}
}  // namespace RewardHandlers
