// The process's baseline: what every screen pays before it paints anything of its own (libraries,
// the offscreen surface, fonts, sounds, the heap). The binary plays a short script headless and
// paced (--frame-stats), its /proc status read every 20 ms; the counters are the reading taken a
// second before it quits (the script's last second only waits, so teardown is not in it): resident, the library and program pages (file-backed), the rest
// (anonymous: heap, surface, pictures, stacks) and the threads. Medians of the iterations. The
// second argument opens OpenAL's null device (as a player's sound card would) or none. Pin it to
// one core with taskset; POPIT names another build of the binary to compare with.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {
struct Path {
    const char* name;
    const char* script;
};
// Home opens about 5 s in; a load is trimmed half a second after it.
const Path kPaths[] = {
    {"home", "set pref PolicyAgreed 1\nwait 7\n"},
    {"home after the mode selection",
     "set pref PolicyAgreed 1\nwait 5.5\ntap @ButtonPlay\nwait 1.5\ntap @BackToMain\nwait 2.5\n"},
};

struct Reading {
    double resident = 0, file = 0, anon = 0, threads = 0;
};

// VmRSS, RssFile, RssAnon and Threads of a running process, in MB; false once it has gone.
bool read(pid_t pid, Reading& r) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    double value = 0;
    Reading now;
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        if (!(ls >> key >> value)) continue;
        if (key == "VmRSS:") now.resident = value / 1024, any = true;
        else if (key == "RssFile:") now.file = value / 1024;
        else if (key == "RssAnon:") now.anon = value / 1024;
        else if (key == "Threads:") now.threads = value;
    }
    if (any && now.resident > 0) r = now;
    return any;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace

static void BM_BaselineMemory(benchmark::State& state) {
    const Path& p = kPaths[state.range(0)];
    const bool device = state.range(1) != 0;
    const fs::path dir = fs::temp_directory_path() / ("popit-bench-baseline-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "path.txt", stats = dir / "stats.txt", data = dir / "data";
    std::ofstream(script) << p.script;
    state.SetLabel(std::string(p.name) + (device ? ", null sound device" : ", no sound device"));
    const char* other = std::getenv("POPIT");
    const std::string binary = other && *other ? other : POPIT_BINARY;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ALSOFT_DRIVERS=", 0) != 0) env.emplace_back(*e);
    env.emplace_back(device ? "ALSOFT_DRIVERS=null" : "ALSOFT_DRIVERS=none");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {binary,        "--headless",    "--data-dir", data.string(),
                                     "--script",    script.string(), "--frame-stats", stats.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<double> resident, file, anon, threads;
    for (auto _ : state) {
        fs::remove_all(data);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), &quiet, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("cannot start popit");
            break;
        }
        std::vector<std::pair<std::chrono::steady_clock::time_point, Reading>> readings;
        for (Reading r; read(pid, r); std::this_thread::sleep_for(std::chrono::milliseconds(20)))
            readings.emplace_back(std::chrono::steady_clock::now(), r);
        Reading last;
        for (const auto& [at, r] : readings)
            if (!readings.empty() && readings.back().first - at >= std::chrono::seconds(1)) last = r;
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || last.resident == 0) {
            state.SkipWithError("popit failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        resident.push_back(last.resident);
        file.push_back(last.file);
        anon.push_back(last.anon);
        threads.push_back(last.threads);
    }
    posix_spawn_file_actions_destroy(&quiet);
    fs::remove_all(dir);
    if (resident.empty()) return;
    state.counters["resident_mb"] = median(resident);
    state.counters["libraries_mb"] = median(file);
    state.counters["anonymous_mb"] = median(anon);
    state.counters["threads"] = median(threads);
}
BENCHMARK(BM_BaselineMemory)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
