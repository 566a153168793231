// Counts the frame thread's allocations to show that a press allocates nothing: a press frame costs
// the same allocations as the same slide over bubbles that are already pressed. Picture threads
// allocate whenever they please, so each thread counts its own.
#include <cstdlib>
#include <new>

#include "platform/render/SceneRenderer.h"
#include "popit/FidgetManager.h"
#include "popit/PopDown2.h"
#include "popit_fixture.h"
#include "shell/PictureBaker.h"

// The counting operators pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local long allocations = 0;
}

// Every plain form, so that no pointer from one allocator reaches another's delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n) {
    if (void* p = operator new(n, std::nothrow)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace engine;

struct PressAllocTest : PopitTest {
    Vec2 at(int i) { return screenPoint(*find("Bubble " + std::to_string(i))); }
    // Allocations made by one frame that slides through bubbles first..last.
    long slideCost(int first, int last) {
        std::vector<Vec2> path;
        for (int i = first; i <= last; ++i) path.push_back(at(i));
        long before = allocations;
        for (Vec2 p : path) Input::pushPointer(p, true);
        Input::pushPointer(path.back(), false);
        frames(1);
        return allocations - before;
    }
};

TEST_F(PressAllocTest, PressingABubbleAllocatesNothing) {
    Prefs::store().setInt(Keys::Fidget, 0);  // 36 bubbles, six to a row
    open(SceneNames::Board);
    auto* fm = FidgetManager::instance.get();
    ASSERT_NE(fm, nullptr);
    // Warm up: the first five rows pressed (the sound and buzz records grow to hold them), then
    // emptied so that the next presses fit.
    for (int row = 0; row < 5; ++row) slideCost(row * 6, row * 6 + 5);
    ASSERT_EQ(fm->bubblePop, 30);
    slideCost(0, 4);
    Vibration::clearRequests();
    AudioDevice::clearPlayLog();
    // Pictures asked for so far (the board's, the top bar's icons) are uploaded by the frame they
    // are ready in: on a busy machine that could be one of the two measured below.
    SceneRenderer::finishPictures();
    PictureBaker::waitIdle();
    frames(2);

    long idle = slideCost(0, 4);       // five pressed bubbles: nothing happens
    long presses = slideCost(30, 34);  // five fresh ones: five pops
    EXPECT_EQ(fm->bubblePop, 35);
    EXPECT_EQ(pops(), 5);
    EXPECT_EQ(presses, idle);
}

}  // namespace
