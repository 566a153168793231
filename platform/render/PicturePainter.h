#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/PictureWarp.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/RunImage.h"

namespace engine {

struct TintLayers;

// Paints pictures on a thread of its own, below the frame's priority, so that a picture that takes
// a few hundred milliseconds never holds a frame up. Jobs only compute pixels from what they
// captured; the frame takes the finished pixels and uploads them (textures belong to the frame).
// A number no cache or light has had yet: what a painted picture is matched by.
uint64_t nextPictureGeneration();
// Scene loads so far (counted by the scene renderer): a picture asked for before the last load
// reaches its cache as one the screen on show has not used.
uint32_t pictureSceneLoads();
void countPictureSceneLoad();

class PicturePainter {
public:
    struct Painted {
        std::string key;
        uint64_t generation = 0;  // what the cache was when it asked; a stale one is dropped
        uint64_t owner = 0;       // the cache that asked (one painter serves several)
        bool wanted = false;      // asked for now, not ahead
        uint32_t loads = 0;       // pictureSceneLoads() when it was asked for
        std::shared_ptr<const TintLayers> layers;  // instead of a picture, its colour-free layers
        RgbaImage image;
        RunImage runs;  // instead of `image`: the picture kept small while it waits for its upload
        float extent = 0;
        Rect core;  // a large picture's opaque core, in pixels from the top-left (empty: none)
        std::vector<PixelBox> strips;  // a large picture clear in its middle: its strips (see RingPicture)
    };
    using Job = std::function<Painted()>;

    PicturePainter();
    ~PicturePainter();  // waits for the job in hand, drops the rest
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;

    // Pictures wanted now go first, the newest first; then those painted ahead of need, in order;
    // then those that only refine one on show (`last`). A key already queued or in hand is not
    // queued again.
    void submit(const std::string& key, Job job, bool ahead = false, uint64_t owner = 0, bool last = false);
    bool inFlight(const std::string& key) const;
    bool busy() const;                // something queued, in hand or finished and not taken
    bool wanting() const;             // a picture wanted now (not ahead) is queued, in hand or not taken
    std::vector<Painted> takeDone();  // finished since the last call, in the order they finished
    std::vector<Painted> takeDone(uint64_t owner);  // only the owner's
    void waitIdle();                  // until everything submitted so far is finished
    // Forgets what the owner asked for and has not had yet: its queued jobs and finished pictures
    // (a job in hand finishes, and its picture waits to be taken as any other).
    void drop(uint64_t owner);

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    struct Entry {
        std::string key;
        Job job;
        uint64_t owner;
        uint32_t loads;
    };
    std::deque<Entry> queue_, aheadQueue_, lastQueue_;
    std::unordered_set<std::string> inFlight_;
    int wantedInHand_ = 0;  // the job in hand was wanted now
    std::vector<Painted> done_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
