#include "shell/ModeScript.h"

#include <map>

#include "platform/core/Scenes.h"
#include "shell/SceneNames.h"
#include "shell/SoundHandler.h"

namespace {
constexpr int kPiecesPerFrame = 2;  // two backdrop strips: about 5 ms on one core
constexpr int kMostFrames = 8;      // then the load takes the rest

std::map<std::string, std::function<bool()>>& leadIns() {
    static std::map<std::string, std::function<bool()>> m;
    return m;
}
}  // namespace

void ModeScript::leadIn(const std::string& scene, std::function<bool()> step) { leadIns()[scene] = std::move(step); }

void ModeScript::onFirstFrame() { SoundHandler::sceneWants(1); }

// The load comes in a frame of its own, the one after the lead-in's last piece.
void ModeScript::onFrame() {
    if (leaving_.empty()) return;
    auto it = leadIns().find(leaving_);
    if (it != leadIns().end() && ++leadFrames_ <= kMostFrames) {
        int made = 0;
        while (made < kPiecesPerFrame && it->second()) ++made;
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
