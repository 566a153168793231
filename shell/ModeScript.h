#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"

// The mode selection's handlers.
class ModeScript : public engine::Component {
    ENGINE_COMPONENT(ModeScript)
public:
    void onFirstFrame() override;
    void onFrame() override;
    void popItMode();
    void tradingMode();
    void popItPuzzleMode();
    void BackToMain();
    void hexaMode();

    // A mode whose first frame needs more than is kept painted ahead makes the rest in the frames
    // between the tap and the load, a few pieces a frame: `step` makes one more, false when there
    // was none to make (all made, or nothing it can do yet).
    static void leadIn(const std::string& scene, std::function<bool()> step);

private:
    void go(const std::string& scene);
    std::string leaving_;  // the scene tapped, while its lead-in runs
    int leadFrames_ = 0;
    int frames_ = 0;
    bool overBudget_ = false;
};
