#pragma once
#include <string>
#include <vector>

// Every frame's step and draw time, for `--frame-stats FILE`: one line a frame, then a summary, so
// any path through the game can be measured the same way, headless or in a window.
class FrameStats {
public:
    struct Frame {
        double stepMs = 0, drawMs = 0;
        bool drawn = false;  // the draw reached the screen (an unchanged frame is not drawn again)
        float residentMb = 0, texturesMb = 0;  // at the frame's end (0: not taken)
        std::string scene;                     // the active scene while it ran
        double totalMs() const { return stepMs + drawMs; }
    };
    struct Summary {
        int frames = 0, drawn = 0;
        double medianMs = 0, p99Ms = 0, worstMs = 0;  // of step + draw
        double medianStepMs = 0, medianDrawMs = 0;
        int worstFrame = -1;
        int over8 = 0, over16 = 0;  // frames over 8 ms and over 16.7 ms
    };

    void beginFrame(double stepMs);
    void addDraw(double drawMs, bool drawn);  // to the frame begun last (a frame drawn twice adds up)
    // Where the frame begun last ran and the memory in use after it, so a spike can be found.
    void note(const std::string& scene, double residentMb, double texturesMb);
    const std::vector<Frame>& frames() const { return frames_; }

    static Summary summarize(const std::vector<Frame>& frames);
    // The per-frame table and the summary; the peaks (resident memory, textures) when positive.
    static std::string report(const std::vector<Frame>& frames, double peakMb, double texturesMb = 0);
    bool write(const std::string& path, double peakMb, double texturesMb = 0) const;  // false (and a log line) when it cannot

private:
    std::vector<Frame> frames_;
};

// Peak resident memory of this process so far, in MB (0 when unknown).
double peakResidentMb();
// Resident memory of this process now, in MB (0 when unknown).
double residentMb();
