// The load frame of each shell and tile puzzle screen, first visit in a fresh run: the binary plays a
// short script with --frame-stats and the slowest frame from the moment the screen is asked for is
// reported (its step, where the scene is built, and its draw; the world selection's daily gift pops
// in within the span measured), with the resident memory at the end of the path and its peak. Pin
// it to one core with taskset; POPIT names another build of the binary to compare with.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct Path {
    const char* name;
    const char* script;
    int from;  // the first frame that may show the screen's load
};
// 60 frames a second: home opens about 5 s in; each tap is on the frame after the waits before it.
const Path kPaths[] = {
    {"opening", "frames 3\n", 0},
    {"home", "set pref PolicyAgreed 1\nwait 5.5\n", 1},
    {"mode selection", "set pref PolicyAgreed 1\nwait 5.5\ntap @ButtonPlay\nwait 0.5\n", 330},
    {"home again", "set pref PolicyAgreed 1\nwait 5.5\ntap @ButtonPlay\nwait 0.5\ntap @BackToMain\nwait 0.5\n", 360},
    {"quit dialog", "set pref PolicyAgreed 1\nwait 5.5\nkey Escape\nwait 0.5\n", 330},
    {"tile worlds and gift", "set pref PolicyAgreed 1\nwait 5.5\ntap @ButtonPlay\nwait 1\ntap @TilePuzzle\nwait 2\n", 392},
    {"tile level list", "set pref PolicyAgreed 1\nwait 5.5\ntap @ButtonPlay\nwait 1\ntap @TilePuzzle\nwait 1.5\n"
                        "tap @OpenBox\nwait 1.2\ntap @Ok\nwait 0.5\ntap @\"World 1\"\nwait 1\n", 590},
    {"tile level", "set pref PolicyAgreed 1\nwait 5.5\ntap @ButtonPlay\nwait 1\ntap @TilePuzzle\nwait 1.5\n"
                   "tap @OpenBox\nwait 1.2\ntap @Ok\nwait 0.5\ntap @\"World 1\"\nwait 1\ntap @\"Level 1\"\nwait 1\n", 652},
};

struct Worst {
    double total = -1, step = 0, draw = 0;
    double residentMb = 0, peakMb = 0;  // at the end of the path; the most over the run
};

Worst worstFrom(const fs::path& stats, int from) {
    std::ifstream in(stats);
    std::string line;
    Worst w;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int frame = 0;
        double step = 0, draw = 0, total = 0;
        int drawn = 0;
        double resident = 0;
        if (!(ls >> frame >> step >> draw >> total)) continue;
        if (ls >> drawn >> resident) {
            w.residentMb = resident;
            w.peakMb = std::max(w.peakMb, resident);
        }
        if (frame < from || total <= w.total) continue;
        w.total = total;
        w.step = step;
        w.draw = draw;
    }
    return w;
}
}  // namespace

static void BM_ShellLoadFrame(benchmark::State& state) {
    const Path& p = kPaths[state.range(0)];
    const fs::path dir = fs::temp_directory_path() / "popit-bench-load";
    fs::create_directories(dir);
    const fs::path script = dir / "path.txt", stats = dir / "stats.txt";
    std::ofstream(script) << p.script;
    state.SetLabel(p.name);
    const char* other = std::getenv("POPIT");
    const std::string binary = other && *other ? other : POPIT_BINARY;
    Worst last;
    std::vector<double> totals, resident, peak;
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        std::string cmd = std::string("ALSOFT_DRIVERS=null '") + binary + "' --headless --data-dir '" +
                          (dir / "data").string() + "' --frame-stats '" + stats.string() + "' --script '" +
                          script.string() + "' >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
            state.SkipWithError("popit failed");
            break;
        }
        last = worstFrom(stats, p.from);
        if (last.total < 0) {
            state.SkipWithError("no frame stats");
            break;
        }
        state.SetIterationTime(last.total / 1000.0);
        totals.push_back(last.total);
        resident.push_back(last.residentMb);
        peak.push_back(last.peakMb);
    }
    if (totals.empty()) return;
    std::sort(totals.begin(), totals.end());
    state.counters["min_ms"] = totals.front();
    state.counters["median_ms"] = totals[totals.size() / 2];
    state.counters["last_step_ms"] = last.step;
    state.counters["last_draw_ms"] = last.draw;
    std::sort(resident.begin(), resident.end());
    std::sort(peak.begin(), peak.end());
    state.counters["resident_mb"] = resident[resident.size() / 2];
    state.counters["peak_mb"] = peak[peak.size() / 2];
}
BENCHMARK(BM_ShellLoadFrame)->DenseRange(0, 7)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
