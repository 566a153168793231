#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/GameLoop.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/SdlInput.h"
#include "platform/core/BigFrees.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/WindowDevice.h"

namespace {

// Reads and checks a whole script before the game starts, so a bad line costs no start-up.
std::optional<std::vector<script::Command>> readScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "popit: cannot read script %s\n", path.c_str());
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto commands = script::parse(ss.str(), &error);
    if (!commands) std::fprintf(stderr, "popit: %s: %s\n", path.c_str(), error.c_str());
    return commands;
}

int runScript(GameLoop& game, const std::string& path, std::vector<script::Command> commands) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    ScriptRunner runner(game, std::move(commands), dir.empty() ? "." : dir);
    int status = runner.run();
    if (status == 0 && game.quitRequested()) return game.exitCode();
    return status;
}

// Ctrl+C or a polite kill ends a run that has no end of its own, through the normal exit.
volatile std::sig_atomic_t g_interrupted = 0;
void onInterrupt(int) { g_interrupted = 1; }

// Headless without a script: N frames as fast as they go, or (no N) paced to real time, so an
// endless run does not keep a core busy, until the game quits or is interrupted.
int runHeadless(GameLoop& game, int frames) {
    const bool endless = frames < 0;
    if (endless) {
        std::signal(SIGINT, onInterrupt);
        std::signal(SIGTERM, onInterrupt);
        engine::Log::info("Headless: running until the game quits or is interrupted (--frames N stops after N)");
    }
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; (endless || i < frames) && !game.quitRequested() && !g_interrupted; ++i) {
        game.step(engine::Time::kFixedStep60);
        if (!endless) continue;
        next += std::chrono::microseconds(engine::Time::kFixedStep60);
        std::this_thread::sleep_until(next);
    }
    game.draw();
    return game.exitCode();
}

int runWindow(GameLoop& game, int frames) {
    auto* window = dynamic_cast<engine::WindowDevice*>(&game.device());
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool visible = true;
    uint64_t lastInput = SDL_GetTicks64();
    int unchanged = 0;  // frames in a row that drew nothing new
    for (int frame = 0; !game.quitRequested() && (frames < 0 || frame < frames); ++frame) {
        SdlInput::Result r = SdlInput::pump(window, visible);
        if (r.quit) break;
        if (r.input) lastInput = SDL_GetTicks64();
        if (!visible) {
            SDL_WaitEventTimeout(nullptr, 200);  // nothing to show: sleep until something happens
            last = SDL_GetPerformanceCounter();
            continue;
        }
        uint64_t now = SDL_GetPerformanceCounter();
        int64_t dt = static_cast<int64_t>(static_cast<double>(now - last) * 1e6 / freq);
        last = now;
        dt = std::clamp<int64_t>(dt, 1000, 100000);  // a stall does not become a jump
        game.step(dt);
        game.drawFrame();
        unchanged = game.device().lastFramePresented() ? 0 : unchanged + 1;
        // Vsync paces an accelerated renderer; otherwise hold to 60 frames a second. A screen that
        // has shown the same picture for half a second and that nobody touches steps 10 times a
        // second (drawing nothing while it stays the same); the first touch wakes it at once and is
        // answered in that frame, and anything that starts to move brings back 60 a second.
        bool idle = unchanged >= 30 && SDL_GetTicks64() - lastInput > 500;
        double period = idle ? 0.1 : 1.0 / 60.0;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < period) SDL_WaitEventTimeout(nullptr, static_cast<int>((period - spent) * 1000.0));
    }
    return game.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    // Picture threads come and go: with an arena each, the memory a thread freed stays with it. One
    // more arena than the frame's is enough, and big pictures go straight back to the system.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    engine::BigFrees::install();  // a scene load's pictures are given back between frames
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "popit: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    std::optional<std::vector<script::Command>> commands;
    if (!options->script.empty() && !(commands = readScript(options->script))) return 2;
    GameLoop game(*options);
    if (!game.start()) return 1;
    if (commands) return runScript(game, options->script, std::move(*commands));
    if (options->headless) return runHeadless(game, options->frames);
    return runWindow(game, options->frames);
}
