/*
 * Checks the review flow from request to answer: a request yields an error code and an info, and
 * launching with a valid info opens a sheet that waits for the player. The callback comes in a
 * later frame, after the sheet is closed or a star is chosen. It also comes when nothing could be
 * shown, so a caller waiting on it is not left hanging.
 */
#include "adkit_fixture.h"

#include "platform/adkits/ReviewService.h"
#include "platform/adkits/ReviewSheet.h"

using namespace engine;

namespace {
struct ReviewServiceTest : AdKitTest {
    // Requests a review flow and returns what it answered, after checking it waited for a frame.
    std::pair<int, ReviewInfo> request() {
        ReviewService service;
        bool answered = false;
        // The -1 keeps a request that is never answered from looking like error 0, which means
        // success.
        std::pair<int, ReviewInfo> got{-1, {}};
        service.requestReviewFlow([&](int error, ReviewInfo info) {
            answered = true;
            got = {error, info};
        });
        EXPECT_FALSE(answered);
        frames(1);
        EXPECT_TRUE(answered);
        return got;
    }
};
}  // namespace

TEST_F(ReviewServiceTest, SheetOpensAndCloseThroughReviewCloseAnswersOnce) {
    auto [error, info] = request();
    ASSERT_EQ(error, 0);
    ASSERT_TRUE(info.valid);

    int done = 0;
    // The service is a temporary that is gone by the next line, so the pending callback cannot
    // depend on it.
    ReviewService().launchReviewFlow(info, [&] { ++done; });
    ReviewSheet* sheet = ReviewSheet::current();
    ASSERT_NE(sheet, nullptr);
    for (const char* name : {"ReviewClose", "ReviewStar1", "ReviewStar5"})
        EXPECT_NE(sheet->object().findDescendant(name), nullptr) << name;
    frames(2);
    EXPECT_EQ(done, 0) << "the sheet waits for the player";

    sheet->close();
    // The second close must be ignored, or the callback would be queued twice and done would reach
    // 2.
    sheet->close();
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ReviewSheet::current(), nullptr);
    EXPECT_EQ(World::get().find("ReviewSheet"), nullptr);
    EXPECT_EQ(ReviewService::log(), (std::vector<std::string>{"request review flow", "launch review flow", "closed"}));
}

TEST_F(ReviewServiceTest, AStarRatesAndCloses) {
    auto [error, info] = request();
    int done = 0;
    ReviewService().launchReviewFlow(info, [&] { ++done; });
    ReviewSheet::current()->rate(4);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ReviewService::log().back(), "rated 4");
}

TEST_F(ReviewServiceTest, ErrorSettingFailsTheRequestAndABadInfoShowsNothing) {
    Settings::set("review.error", "3");
    auto [error, info] = request();
    EXPECT_EQ(error, 3);
    EXPECT_FALSE(info.valid);

    int done = 0;
    ReviewService().launchReviewFlow(info, [&] { ++done; });
    EXPECT_EQ(ReviewSheet::current(), nullptr);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Log::contains("nothing shown"));
}
