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
    // The frame's draw: the frame that loaded a scene has built it and leaves its first draw to the
    // next frame (the last screen stays up one frame longer), so building and drawing are not one.
    void drawFrame();
    engine::RenderDevice& device() { return *device_; }
    bool quitRequested() const;
    int exitCode() const;
    const Options& options() const { return options_; }

private:
    Options options_;
    std::unique_ptr<engine::RenderDevice> device_;
    std::unique_ptr<FrameStats> stats_;  // with --frame-stats
    bool holdDraw_ = false;              // this frame loaded a scene
};
