#pragma once
#include <string>
#include <vector>

#include "shell/PictureBaker.h"

// A screen's load that waits, a few frames at most, for the pictures its first frame shows: they
// are hurried when the wait begins and uploaded as they are painted, within a share of each frame.
// After the most frames it loads anyway, and what is still being painted fades in when it comes.
class LoadWait {
public:
    explicit LoadWait(int mostFrames = 12, double frameShareMs = 2) : most_(mostFrames), shareMs_(frameShareMs) {}

    // Asked once a frame while the load of `scene` is pending: true when it may go ahead.
    bool ready(const std::string& scene, const std::vector<PictureBaker::Picture>& pictures);
    int mostFrames() const { return most_; }
    void reset() { scene_.clear(); frames_ = 0; }

private:
    int most_;
    double shareMs_;
    std::string scene_;  // the load waited for, empty when none
    int frames_ = 0;
};
