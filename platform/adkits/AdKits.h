#pragma once
#include <functional>

namespace engine {

// The ad kits' shared delivery: every kit callback reaches the game on the main thread, in the
// Late phase of a later frame, in the order it was raised.
namespace AdKits {
// Registers the delivery in the Late phase and the clean-up on World::onReset (queued callbacks,
// the kits' state, their logs). Call once at start-up; later calls do nothing.
void init();
bool initialized();
// Queues fn for a later frame, no sooner than delaySeconds of real time from now.
void post(std::function<void()> fn, float delaySeconds = 0.0f);
size_t pending();

// Canvas orders: banners over the game, full-screen ads and the review sheet over everything.
constexpr int kBannerSortingOrder = 30000;
constexpr int kScreenSortingOrder = 32000;
}  // namespace AdKits

}  // namespace engine
