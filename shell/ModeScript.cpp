#include "shell/ModeScript.h"

#include <chrono>
#include <map>

#include "platform/core/Scenes.h"
#include "shell/PaintAhead.h"
#include "shell/SceneNames.h"
#include "shell/SoundHandler.h"

namespace {
// A piece more only while the frame's share is not spent: a backdrop strip is 1-2 ms on a quiet
// core and 5 on a busy one, and the first frame after the tap also draws the card let go.
constexpr int kMostPiecesPerFrame = 2;
constexpr double kFrameShareMs = 3;
constexpr int kMostFrames = 8;  // then the load takes the rest

std::map<std::string, std::function<bool()>>& leadIns() {
    static std::map<std::string, std::function<bool()>> m;
    return m;
}
}  // namespace

void ModeScript::leadIn(const std::string& scene, std::function<bool()> step) { leadIns()[scene] = std::move(step); }

void ModeScript::onFirstFrame() { SoundHandler::sceneWants(1); }

// The load comes in a frame of its own, the one after the lead-in's last piece.
void ModeScript::onFrame() {
    // Once a second, until what is painted ahead for the modes is over its budget (said once).
    if (!overBudget_ && ++frames_ % 60 == 0) overBudget_ = !PaintAhead::check();
    if (leaving_.empty()) return;
    auto it = leadIns().find(leaving_);
    if (it != leadIns().end() && ++leadFrames_ <= kMostFrames) {
        const auto start = std::chrono::steady_clock::now();
        auto spentMs = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
        int made = 0;
        while (made < kMostPiecesPerFrame && (made == 0 || spentMs() < kFrameShareMs) && it->second()) ++made;
        if (made > 0) return;
    }
    engine::Scenes::load(leaving_);
    leaving_.clear();
}

// Once a mode is tapped the others are not: its lead-in runs to its load.
void ModeScript::go(const std::string& scene) {
    if (!leaving_.empty()) return;
    leaving_ = scene;
    leadFrames_ = 0;
}

void ModeScript::popItMode() { go(SceneNames::MainMenu); }
void ModeScript::tradingMode() { go(SceneNames::Trading); }
void ModeScript::popItPuzzleMode() { go(SceneNames::PopItPuzzle); }
void ModeScript::BackToMain() { go(SceneNames::Home); }
void ModeScript::hexaMode() {}
