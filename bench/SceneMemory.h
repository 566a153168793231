#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/FrameStats.h"
#include "platform/render/Texture.h"

// What a scene holds while it shows and what is left once the player has left it: resident
// memory, live textures and the bytes of the scene's own pictures, as benchmark counters.
struct SceneMemory {
    double resident = 0, textures = 0, held = 0;

    static SceneMemory now(size_t heldBytes) {
        return {residentMb(), static_cast<double>(engine::Texture::liveBytes()) / 1048576.0,
                static_cast<double>(heldBytes) / 1048576.0};
    }
    // The larger of each reading (a peak over a screen's frames).
    static SceneMemory most(const SceneMemory& a, const SceneMemory& b) {
        return {std::max(a.resident, b.resident), std::max(a.textures, b.textures), std::max(a.held, b.held)};
    }
    // One reading as counters named after what it was taken on: "<what>_resident_mb" and so on.
    static void put(benchmark::State& state, const std::string& what, const SceneMemory& m) {
        state.counters[what + "_resident_mb"] = m.resident;
        state.counters[what + "_textures_mb"] = m.textures;
        state.counters[what + "_held_mb"] = m.held;
    }
    static void report(benchmark::State& state, const SceneMemory& in, const SceneMemory& after) {
        state.counters["resident_mb"] = in.resident;
        state.counters["textures_mb"] = in.textures;
        state.counters["held_mb"] = in.held;
        state.counters["resident_after_mb"] = after.resident;
        state.counters["textures_after_mb"] = after.textures;
        state.counters["held_after_mb"] = after.held;
    }
};
