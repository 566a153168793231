#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/FrameStats.h"
#include "app/Options.h"

namespace engine {
class RenderDevice;
}

// Sets up every engine system and the game's scenes, and steps frames.
class GameLoop {
public:
    explicit GameLoop(const Options& options);
    ~GameLoop();
    bool start();                     // false when set-up failed (a log line says why)
    void step(int64_t dtMicros);      // one frame: engine frame, services, then drawing
    void draw();
    engine::RenderDevice& device() { return *device_; }
    bool quitRequested() const;
    int exitCode() const;
    const Options& options() const { return options_; }

private:
    Options options_;
    std::unique_ptr<engine::RenderDevice> device_;
    std::unique_ptr<FrameStats> stats_;  // with --frame-stats
};
