/*
 * Answers review requests from a setting and logs each step. A request yields a ReviewInfo, which
 * launchReviewFlow() needs before it opens a ReviewSheet; the sheet's result is logged at once and
 * the caller's callback is posted. The log and the id counter are shared by all service objects,
 * while the error code is read once per object at construction.
 */
#include "platform/adkits/ReviewService.h"

#include "platform/adkits/AdKits.h"
#include "platform/adkits/ReviewSheet.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"

namespace engine {
namespace {
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
int g_nextInfo = 1;
}  // namespace

ReviewService::ReviewService() : error_(Settings::getInt("review.error", 0)) {}

void ReviewService::requestReviewFlow(std::function<void(int, ReviewInfo)> done) {
    record("request review flow");
    const int error = error_;
    // Only a successful request uses up an id: the first gets 1, and a failure after it returns an
    // invalid info and leaves 2 for the next success.
    const ReviewInfo info = error == 0 ? ReviewInfo{true, g_nextInfo++} : ReviewInfo{};
    if (done) AdKits::post([done = std::move(done), error, info] { done(error, info); });
}

void ReviewService::launchReviewFlow(ReviewInfo info, std::function<void()> done) {
    record("launch review flow");
    // Shared by every way out of the launch, so done is answered whether or not a sheet opens; an
    // empty done is skipped.
    auto answer = [done = std::move(done)] {
        if (done) AdKits::post(done);
    };
    if (!info.valid) {
        Log::warn("Review: launch without the information of a successful request; nothing shown");
        answer();
        return;
    }
    // The second caller is answered without waiting for the open sheet, whose own onClosed stays
    // untouched.
    if (ReviewSheet::current()) {
        Log::warn("Review: a rating sheet is already up");
        answer();
        return;
    }
    ReviewSheet* sheet = ReviewSheet::open();
    sheet->onClosed = [answer](int stars) {
        // Four stars log "rated 4"; 0, which means no rating was given, logs "closed".
        record(stars > 0 ? "rated " + std::to_string(stars) : "closed");
        answer();
    };
}

const std::vector<std::string>& ReviewService::log() { return lines(); }
void ReviewService::record(const std::string& line) { lines().push_back(line); }
void ReviewService::clearLog() { lines().clear(); }

}  // namespace engine
