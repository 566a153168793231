#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"

class Tile;

// One draggable shape of hexagon cells: rests small in the bottom area, grows and lifts when
// touched, follows the finger, and on release glides onto the board or back home.
class Piece : public engine::Component {
    ENGINE_COMPONENT(Piece)
public:
    enum class Status { Dragging = 0, OnBoard = 1, OnBottom = 2, OnTween = 3 };
    static constexpr float kLift = 1.3f;        // world units above the touch
    static constexpr float kGrowTime = 0.06f;
    static constexpr float kToBoardSpeed = 10, kHomeSpeed = 15, kReplaySpeed = 20, kScaleSpeed = 4;

    int id = 0;
    engine::Vec2 center;
    std::vector<engine::Vec2> defaultPositions;
    std::vector<engine::Vec2> boardPositions;
    std::vector<engine::Vec2> tilePositions;
    std::vector<engine::Ref<Tile>> matches;
    std::vector<engine::Ref<Tile>> tiles;
    engine::Vec2 bottomPosition;
    Status status = Status::OnBottom;
    engine::Vec3 beginPosition;
    engine::Vec3 beginTouchPosition;
    bool isRedundant = false;
    engine::Ref<engine::SceneObject> shadows;
    engine::Vec3 upDelta;

    Tile* tileCenter() const;

    void onFirstFrame() override;
    virtual void OnPointerDown(const engine::PointerEvent& e);
    virtual void OnDrag(const engine::PointerEvent& e);
    virtual void OnEndDrag(const engine::PointerEvent& e);

    void MoveToBottom();
    void UpdateTileBoardPosition();
    void UpdatePiece();
    void HighlightMatchColor();
    void ResetMatchColor();
    void CompleteMoveToBoard();
    void CompleteMoveToBottom();
    void CompleteMoveToBottom_EndDrag();
    void FadeIn();
    engine::Vec3 GetUpDelta() const;

    // The pointer in world space, through the main camera, at the piece's depth.
    engine::Vec3 pointerWorldPosition() const;
};

#include "tilepuzzle/Tile.h"
