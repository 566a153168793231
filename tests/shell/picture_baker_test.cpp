#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/render/GraphicsContext.h"
#include "platform/render/NullDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"
#include "shell/PictureBaker.h"
#include "shell/PictureFadeIn.h"
#include "shell/LoadWait.h"
#include "shell_fixture.h"

using namespace engine;

namespace {
// Counts its paintings; the baker is shared by the whole run, so every test uses keys of its own.
struct CountedPaint {
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    int size = 8;
    PictureBaker::Paint paint() const {
        return [c = calls, n = size] {
            ++*c;
            return RgbaImage(n, n);
        };
    }
};

struct BakerTest : ShellTest {
    std::unique_ptr<NullDevice> device = std::make_unique<NullDevice>();
    void SetUp() override {
        ShellTest::SetUp();
        Graphics::setDevice(device.get());
    }
    void TearDown() override {
        PictureBaker::waitIdle();
        ShellTest::TearDown();
        Graphics::setDevice(nullptr);
    }
};
}  // namespace

TEST_F(BakerTest, PaintedOnceOnTheThreadThenOnlyUploaded) {
    CountedPaint p;
    p.size = 12;
    PictureBaker::request("test once", p.paint());
    PictureBaker::request("test once", p.paint());  // asked twice: queued once
    PictureBaker::waitIdle();
    auto tex = PictureBaker::ready("test once", p.paint());
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 12);
    EXPECT_EQ(PictureBaker::ready("test once", p.paint()), tex);  // kept, not uploaded again
    EXPECT_EQ(PictureBaker::now("test once", p.paint()), tex);
    EXPECT_EQ(p.calls->load(), 1);
}

TEST_F(BakerTest, ReadyNeverWaitsAndNowPaintsWhatIsNotDone) {
    CountedPaint slow;
    std::atomic<bool> release{false};
    // Holds the thread so that what is queued behind it stays unpainted.
    PictureBaker::request("test hold", [&release] {
        while (!release) std::this_thread::yield();
        return RgbaImage(4, 4);
    });
    EXPECT_FALSE(PictureBaker::ready("test behind", slow.paint()));  // queued by asking
    auto tex = PictureBaker::now("test behind", slow.paint());         // painted here instead
    ASSERT_TRUE(tex);
    release = true;
    PictureBaker::waitIdle();
    EXPECT_EQ(slow.calls->load(), 1);  // the thread skipped the queued copy
    EXPECT_EQ(PictureBaker::ready("test behind", slow.paint()), tex);
    EXPECT_TRUE(PictureBaker::ready("test hold", slow.paint()));
}

// The thread runs below every frame: a frame that wants the picture it has in hand paints it
// itself (were it to wait, this test would hang, as the thread's painting waits for the frame).
TEST_F(BakerTest, NowPaintsHereWhatTheThreadHasInHandAndTheThreadsCopyIsDropped) {
    std::atomic<bool> started{false}, release{false};
    std::atomic<int> calls{0};
    auto paint = [&] {
        if (calls++ == 0) {  // the thread's copy, held until the frame has its own
            started = true;
            while (!release) std::this_thread::yield();
        }
        return RgbaImage(6, 6);
    };
    PictureBaker::request("test in hand", paint);
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto tex = PictureBaker::now("test in hand", paint);
    ASSERT_TRUE(tex);
    EXPECT_EQ(calls.load(), 2);
    release = true;
    PictureBaker::waitIdle();
    EXPECT_EQ(PictureBaker::ready("test in hand", paint), tex);
    EXPECT_EQ(PictureBaker::now("test in hand", paint), tex);
    EXPECT_EQ(calls.load(), 2);
}

TEST_F(BakerTest, ANewDevicePaintsAgainAfterThePixelsWereLetGo) {
    CountedPaint p;
    ASSERT_TRUE(PictureBaker::now("test device", p.paint()));
    NullDevice other;
    Graphics::setDevice(&other);
    EXPECT_FALSE(PictureBaker::ready("test device", p.paint()));
    PictureBaker::waitIdle();
    auto tex = PictureBaker::ready("test device", p.paint());
    ASSERT_TRUE(tex);
    EXPECT_EQ(p.calls->load(), 2);
    Graphics::setDevice(device.get());
    EXPECT_NE(PictureBaker::ready("test device", p.paint()), tex);  // each device keeps its own
}

TEST_F(BakerTest, FadeInShowsThePictureOverItsBackingOnceItIsPainted) {
    std::atomic<bool> release{false};
    auto paint = [&release] {
        while (!release) std::this_thread::yield();
        return RgbaImage(16, 16);
    };
    SceneObject* canvas = makeCanvas("Canvas");
    SceneObject* pic = makeImage(canvas, "Pic", nullptr, UiPlace::center({100, 100}));
    auto* img = pic->getComponent<Image>();
    img->color = Color(1, 0, 0, 1);  // the backing
    img->type = ImageType::Sliced;
    auto* fade = pic->addComponent<PictureFadeIn>();
    fade->fetch = [paint] { return PictureBaker::ready("test fade", paint); };
    frames(3);
    EXPECT_FALSE(img->sprite);
    EXPECT_EQ(img->color.r, 1.0f);
    release = true;
    PictureBaker::waitIdle();
    frames(1);
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->type, ImageType::Simple);
    EXPECT_LT(img->color.a, 1.0f);  // fading in
    seconds(0.3f);
    EXPECT_EQ(img->color.a, 1.0f);
    EXPECT_EQ(img->color.g, 1.0f);  // white: the picture as painted
    EXPECT_FALSE(fade->enabled());
}

TEST_F(BakerTest, OverItsBudgetTheOldestUnshownPictureGoesAndIsPaintedAgainWhenAsked) {
    PictureBaker::trim();
    const size_t one = 8 * 8 * 4;
    PictureBaker::setBudget(3 * one);
    CountedPaint a, b, c, d;
    auto shown = PictureBaker::now("budget shown", a.paint());  // held by a screen the whole time
    ASSERT_TRUE(shown);
    PictureBaker::now("budget old", b.paint());
    PictureBaker::now("budget newer", c.paint());
    EXPECT_EQ(PictureBaker::keptBytes(), 3 * one);
    EXPECT_TRUE(PictureBaker::now("budget shown", a.paint()));  // asked again: now the newest
    PictureBaker::now("budget newest", d.paint());               // over: "old" goes, not "shown"
    EXPECT_EQ(PictureBaker::keptBytes(), 3 * one);
    EXPECT_FALSE(PictureBaker::ready("budget old", b.paint()));  // asked again: painted anew
    PictureBaker::waitIdle();
    EXPECT_TRUE(PictureBaker::ready("budget old", b.paint()));
    EXPECT_EQ(*b.calls, 2);
    EXPECT_EQ(*a.calls, 1);
    EXPECT_EQ(PictureBaker::ready("budget shown", a.paint()), shown);
    // Leaving every screen: only what is still shown stays.
    PictureBaker::trim();
    EXPECT_EQ(PictureBaker::keptBytes(), one);
    PictureBaker::setBudget(PictureBaker::kDefaultBudget);
}

// A mode's screens left: its unshown pictures go, a shown one of its own and everyone else's stay.
TEST_F(BakerTest, TrimByPrefixLetsGoOfOnlyThoseUnshownPictures) {
    PictureBaker::trim();
    const size_t one = 8 * 8 * 4;
    CountedPaint mine, shownMine, other;
    PictureBaker::now("mode a", mine.paint());
    auto shown = PictureBaker::now("mode b", shownMine.paint());
    PictureBaker::now("other a", other.paint());
    ASSERT_EQ(PictureBaker::keptBytes(), 3 * one);
    PictureBaker::trim("mode ");
    EXPECT_EQ(PictureBaker::keptBytes(), 2 * one);
    EXPECT_EQ(PictureBaker::ready("mode b", shownMine.paint()), shown);
    EXPECT_TRUE(PictureBaker::ready("other a", other.paint()));
    EXPECT_FALSE(PictureBaker::ready("mode a", mine.paint()));  // painted anew when asked again
    PictureBaker::waitIdle();
    EXPECT_TRUE(PictureBaker::ready("mode a", mine.paint()));
    EXPECT_EQ(*mine.calls, 2);
    EXPECT_EQ(*other.calls, 1);
}

// Letting go of a picture frees it whatever it is at: uploaded, painted and waiting, in hand on the
// thread or queued; one a screen shows stays. Asked again, each is painted anew.
TEST_F(BakerTest, LetGoFreesAPictureAtEveryStageButOneShown) {
    const size_t one = 8 * 8 * 4;
    CountedPaint uploaded, waiting, shownOne, queued;
    std::atomic<bool> started{false}, release{false};
    std::atomic<int> inHandCalls{0};
    auto inHand = [&] {
        if (inHandCalls++ == 0) {
            started = true;
            while (!release) std::this_thread::yield();
        }
        return RgbaImage(8, 8);
    };
    ASSERT_TRUE(PictureBaker::now("letgo uploaded", uploaded.paint()));
    auto shown = PictureBaker::now("letgo shown", shownOne.paint());
    PictureBaker::request("letgo waiting", waiting.paint());
    PictureBaker::waitIdle();
    EXPECT_EQ(PictureBaker::heldBytes("letgo uploaded"), one);
    EXPECT_EQ(PictureBaker::heldBytes("letgo waiting"), one);  // painted, not uploaded
    PictureBaker::request("letgo in hand", inHand);
    PictureBaker::request("letgo queued", queued.paint());  // behind the one in hand
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    for (const char* key : {"letgo uploaded", "letgo waiting", "letgo shown", "letgo in hand", "letgo queued"})
        PictureBaker::letGo(key);
    release = true;
    PictureBaker::waitIdle();
    EXPECT_EQ(queued.calls->load(), 0);  // skipped, not painted
    for (const char* key : {"letgo uploaded", "letgo waiting", "letgo in hand", "letgo queued"})
        EXPECT_EQ(PictureBaker::heldBytes(key), 0u) << key;  // the thread's copy in hand was dropped too
    EXPECT_EQ(PictureBaker::heldBytes("letgo shown"), one);
    EXPECT_EQ(PictureBaker::ready("letgo shown", shownOne.paint()), shown);

    EXPECT_FALSE(PictureBaker::ready("letgo uploaded", uploaded.paint()));
    EXPECT_FALSE(PictureBaker::ready("letgo in hand", inHand));
    PictureBaker::waitIdle();
    EXPECT_TRUE(PictureBaker::ready("letgo uploaded", uploaded.paint()));
    EXPECT_TRUE(PictureBaker::ready("letgo in hand", inHand));
    EXPECT_EQ(uploaded.calls->load(), 2);
    EXPECT_EQ(inHandCalls.load(), 2);
}

// A hurried picture is painted beside a picture thread that is held up; what the thread had queued
// of it is skipped, and a hurried picture already painted or uploaded is not painted again.
TEST_F(BakerTest, HurriedPicturesArePaintedWhileTheThreadIsHeldUp) {
    std::atomic<bool> release{false};
    PictureBaker::request("hurry hold", [&release] {
        while (!release) std::this_thread::yield();
        return RgbaImage(4, 4);
    });
    CountedPaint queued, fresh, done;
    ASSERT_TRUE(PictureBaker::now("hurry done", done.paint()));
    PictureBaker::request("hurry queued", queued.paint());  // behind the one held
    PictureBaker::hurry({{"hurry queued", queued.paint()}, {"hurry fresh", fresh.paint()}, {"hurry done", done.paint()}});
    PictureBaker::hurry({{"hurry fresh", fresh.paint()}});  // under way: not again
    for (int i = 0; i < 2000 && !(PictureBaker::heldBytes("hurry queued") && PictureBaker::heldBytes("hurry fresh")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(PictureBaker::ready("hurry queued", queued.paint()));
    EXPECT_TRUE(PictureBaker::ready("hurry fresh", fresh.paint()));
    release = true;
    PictureBaker::waitIdle();
    EXPECT_EQ(queued.calls->load(), 1);
    EXPECT_EQ(fresh.calls->load(), 1);
    EXPECT_EQ(done.calls->load(), 1);
}

// A load waiting for its pictures: it goes ahead once they are uploaded, or after its most frames
// when their painting is held up (they come later); a new wait counts afresh.
TEST_F(BakerTest, AWaitForPicturesEndsWhenTheyAreUploadedOrAfterItsMostFrames) {
    std::atomic<bool> release{false};
    auto held = [&release] {
        while (!release) std::this_thread::yield();
        return RgbaImage(8, 8);
    };
    CountedPaint quick;
    LoadWait wait(3);
    const std::vector<PictureBaker::Picture> slow{{"wait quick", quick.paint()}, {"wait held", held}};
    int frames = 1;
    while (!wait.ready("held", slow)) {
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // between frames
    }
    EXPECT_EQ(frames, wait.mostFrames() + 1);
    EXPECT_TRUE(PictureBaker::ready("wait quick", quick.paint()));  // uploaded while it waited
    release = true;
    PictureBaker::waitIdle();

    CountedPaint a, b;
    const std::vector<PictureBaker::Picture> fresh{{"wait a", a.paint()}, {"wait b", b.paint()}};
    EXPECT_FALSE(wait.ready("fresh", fresh));  // hurried now
    PictureBaker::waitIdle();                  // the time until the next frame
    EXPECT_TRUE(wait.ready("fresh", fresh));
    EXPECT_TRUE(wait.ready("fresh", fresh));  // all uploaded: no wait at all
    EXPECT_EQ(a.calls->load() + b.calls->load(), 2);
}
