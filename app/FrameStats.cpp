/*
 * Collects one record a frame, then computes a summary and writes both as text. beginFrame() opens
 * a record, and note() and addDraw() fill in the one opened last, so it must come first for their
 * values to land in the right frame. write() passes the records through report(), which calls
 * summarize(). The two memory functions at the end stand apart and read the process's figures from
 * the system.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"

void FrameStats::beginFrame(double stepMs) {
    frames_.emplace_back();
    frames_.back().stepMs = stepMs;
}

void FrameStats::note(const std::string& scene, double resident, double textures) {
    // With no frame begun there is nothing to describe, so the note is dropped.
    if (frames_.empty()) return;
    Frame& f = frames_.back();
    f.scene = scene;
    f.residentMb = static_cast<float>(resident);
    f.texturesMb = static_cast<float>(textures);
}

void FrameStats::addDraw(double drawMs, bool drawn) {
    // A draw before any step still counts: it gets a record of its own with a step time of 0.
    if (frames_.empty()) frames_.push_back({});
    frames_.back().drawMs += drawMs;
    frames_.back().drawn = frames_.back().drawn || drawn;
}

namespace {
// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // Ten values at p 0.5 give rank 5, the fifth smallest; at p 0.99 the rank is 9.9 rounded up to
    // 10, the largest. Below 100 frames the p99 is therefore the worst frame.
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

FrameStats::Summary FrameStats::summarize(const std::vector<Frame>& frames) {
    Summary s;
    s.frames = static_cast<int>(frames.size());
    if (frames.empty()) return s;
    std::vector<double> total, step, draw;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const double t = f.totalMs();
        total.push_back(t);
        step.push_back(f.stepMs);
        draw.push_back(f.drawMs);
        s.drawn += f.drawn;
        // A 20 ms frame counts in both over8 and over16.
        s.over8 += t > 8.0;
        s.over16 += t > 16.7;
        // The test for a negative worstFrame takes the first frame even at 0 ms; on a tie the
        // earlier frame stays.
        if (t > s.worstMs || s.worstFrame < 0) {
            s.worstMs = t;
            s.worstFrame = static_cast<int>(i);
        }
    }
    // Each list is sorted by itself, so the medians need not add up: steps 1, 2, 3 with draws 9,
    // 1, 2 have medians 2 and 2, but totals 10, 3, 5 have median 5.
    std::sort(total.begin(), total.end());
    std::sort(step.begin(), step.end());
    std::sort(draw.begin(), draw.end());
    s.medianMs = percentile(total, 0.5);
    s.p99Ms = percentile(total, 0.99);
    s.medianStepMs = percentile(step, 0.5);
    s.medianDrawMs = percentile(draw, 0.5);
    return s;
}

std::string FrameStats::report(const std::vector<Frame>& frames, double peakMb, double texturesMb) {
    std::string out = "# frame step_ms draw_ms total_ms drawn resident_mb textures_mb scene\n";
    char line[256];
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        // A dash stands in for an empty scene name, so the last column is not left blank.
        std::snprintf(line, sizeof line, "%zu %.3f %.3f %.3f %d %.1f %.1f %s\n", i, f.stepMs, f.drawMs, f.totalMs(),
                      f.drawn ? 1 : 0, static_cast<double>(f.residentMb), static_cast<double>(f.texturesMb),
                      f.scene.empty() ? "-" : f.scene.c_str());
        out += line;
    }
    Summary s = summarize(frames);
    std::snprintf(line, sizeof line, "# frames %d drawn %d\n", s.frames, s.drawn);
    out += line;
    std::snprintf(line, sizeof line, "# median %.3f ms p99 %.3f ms worst %.3f ms (frame %d)\n", s.medianMs, s.p99Ms,
                  s.worstMs, s.worstFrame);
    out += line;
    std::snprintf(line, sizeof line, "# median step %.3f ms draw %.3f ms\n", s.medianStepMs, s.medianDrawMs);
    out += line;
    std::snprintf(line, sizeof line, "# over 8 ms %d over 16.7 ms %d\n", s.over8, s.over16);
    out += line;
    // The peak functions give 0 for an unknown value, and such a line is left out rather than
    // printed as 0.
    if (peakMb > 0) {
        std::snprintf(line, sizeof line, "# peak memory %.1f MB\n", peakMb);
        out += line;
    }
    if (texturesMb > 0) {
        std::snprintf(line, sizeof line, "# peak texture memory %.1f MB\n", texturesMb);
        out += line;
    }
    return out;
}

bool FrameStats::write(const std::string& path, double peakMb, double texturesMb) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << report(frames_, peakMb, texturesMb);
    // Tested again after writing, so a failed open and a write error seen by the stream both end
    // here.
    if (!out) {
        engine::Log::error("Frame stats: cannot write " + path);
        return false;
    }
    return true;
}

double residentMb() {
    // The second field of statm: resident pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const bool ok = std::fscanf(f, "%lu %lu", &size, &resident) == 2;
    std::fclose(f);
    // 25600 pages of 4096 bytes come to 100 MB.
    return ok ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

double peakResidentMb() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
