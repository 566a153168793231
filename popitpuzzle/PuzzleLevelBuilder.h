#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

class PP_LevelHandling;

// Fills a level object on its first activation: the frame with its slots, the loose pieces in the
// tray, and the bubble board, all from the authored level. Only the level the scene shows is ever
// filled, so a scene load paints and builds one level, not 46. Sits before the level's
// PP_LevelHandling, whose fields it sets.
class PuzzleLevelBuilder : public engine::Component {
    ENGINE_COMPONENT(PuzzleLevelBuilder)
public:
    int index = 0;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::SceneObject> confetti;  // the template copied at each pop
    engine::Ref<PP_LevelHandling> level;

    // World layout (units of the main camera's orthographic view, 100 to the canvas' 1080 width).
    static constexpr float kBoardScale = 0.72f;          // world units a board unit, while assembling
    static constexpr float kPopScale = 0.8f;             // and while popping
    static constexpr float kPuzzleY = 3.2f;
    static constexpr float kTrayTop = -0.55f, kTrayBottom = -7.9f, kTrayHalfWidth = 5.1f;
    // Sorting orders of the world's layers.
    static constexpr int kFrameOrder = 0, kGlowOrder = 1, kPieceOrder = 4, kBoardOrder = 1;

    void onCreate() override;

private:
    void build();
};
