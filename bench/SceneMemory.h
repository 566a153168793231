#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>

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
    static void report(benchmark::State& state, const SceneMemory& in, const SceneMemory& after) {
        state.counters["resident_mb"] = in.resident;
        state.counters["textures_mb"] = in.textures;
        state.counters["held_mb"] = in.held;
        state.counters["resident_after_mb"] = after.resident;
        state.counters["textures_after_mb"] = after.textures;
        state.counters["held_after_mb"] = after.held;
    }
};
