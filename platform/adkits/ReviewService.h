#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a successful review request hands back, to be passed to launchReviewFlow.
struct ReviewInfo {
    bool valid = false;
    int id = 0;
};

// The store's review service, simulated: a request answers with the error code of the setting
// review.error (0 = no error), and a launch shows a small rating sheet that the player closes.
// Answers come in a later frame; the service object itself may be dropped meanwhile.
class ReviewService {
public:
    ReviewService();  // reads the settings
    void requestReviewFlow(std::function<void(int error, ReviewInfo info)> done);
    // Shows the sheet; done runs once the player has rated or closed it. An invalid info shows
    // nothing (and still answers).
    void launchReviewFlow(ReviewInfo info, std::function<void()> done);

    // What was asked and answered: "request review flow", "launch review flow", "rated 4", "closed".
    static const std::vector<std::string>& log();
    static void record(const std::string& line);
    static void clearLog();

private:
    int error_ = 0;
};

}  // namespace engine
