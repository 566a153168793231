/*
 * Assembles the level scene in code: title and back button, cell and piece templates, the board
 * with its layers, the bottom tray, and the components that run them. MonoUtils receives the
 * templates and layers, and board code reaches them through its instance. MainController receives
 * the board's TileRegion and the parts from LevelDecor, and loads the level itself on its first
 * frame. The order of creation matters, since each step takes pointers made by the ones before it,
 * and the dialogs must exist before LevelDecor adds to them.
 */
#include <string>

#include "platform/core/World.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/CUtils.h"
#include "shell/Look.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/HexGrid.h"
#include "tilepuzzle/MonoUtils.h"
#include "tilepuzzle/Piece.h"
#include "tilepuzzle/HexPictures.h"
#include "tilepuzzle/LevelDecor.h"
#include "tilepuzzle/MainController.h"
#include "tilepuzzle/PopDown.h"
#include "tilepuzzle/Pooler.h"
#include "tilepuzzle/Tile.h"
#include "tilepuzzle/TileLook.h"
#include "tilepuzzle/TilePuzzleScenes.h"
#include "tilepuzzle/TileRegion.h"

using namespace engine;

namespace TilePuzzleScenes {

namespace {

// Board area and bottom tray on the 1080 x 1920 canvas (y up).
constexpr float kBoardCentreY = 1110;
// Measured from the canvas's bottom edge: a tray 360 high centred on 300 spans y 120 to 480.
constexpr float kTrayCentreY = 300;
constexpr Vec2 kTraySize{680, 360};

// A layer sharing its parent's local space (origin at the parent's pivot).
SceneObject* layer(SceneObject* parent, const std::string& name, Vec2 at = {}) {
    // Anchor, pivot and size are all zero, so `at` counts from the parent's lower-left corner. For
    // the zero-sized board that corner is its pivot; for the tray it is the panel's real corner.
    return makeGroup(parent, name, UiPlace::at({0, 0}, at, {0, 0}, {0, 0}));
}

// Makes a one-cell template sized from its kind, so layout follows TileLook's widths and heights.
// A given sprite replaces the kind's own texture but does not change the size.
SceneObject* cellTemplate(const std::string& name, TileLook::Kind kind, Tile::Type type, bool catchesPointer,
                          std::shared_ptr<Texture> sprite = nullptr) {
    SceneObject* t = World::get().createTemplate(name);
    t->place({0.5f, 0.5f}, {0, 0},
             {static_cast<float>(TileLook::widthOf(kind)), static_cast<float>(TileLook::heightOf(kind))});
    auto* img = t->addComponent<Image>();
    img->sprite = sprite ? sprite : TileLook::texture(kind);
    img->raycastTarget = catchesPointer;
    t->addComponent<Tile>()->type = type;
    return t;
}

// Worlds count from 1 and the name table from 0, so world 1 reads entry 0. A number outside the
// table, such as 0, yields "World 0" instead of reading past the array.
std::string worldName() {
    const int w = GameState::chosenWorld;
    return (w >= 1 && w <= Const::WORLD_COUNT) ? Const::WORLD_NAME[static_cast<size_t>(w - 1)] : "World " + std::to_string(w);
}

}  // namespace

// Builds the scene objects but loads no level; the pieces and cells of the chosen level appear
// when MainController's first frame hands them to the TileRegion.
void BuildLevel() {
    auto& w = World::get();
    SceneObject* canvas = SceneKit::screen(SceneNames::Level, Look::BackgroundAlt);
    SceneKit::controller(canvas, SceneNames::Level);

    SceneKit::roundButton(canvas, "goBack", Icon::Back, UiPlace::at({0, 1}, {130, -130}, {150, 150}), Look::Coral,
                          [] { CUtils::LoadScene(SceneNames::kLevelList, true); });
    SceneObject* title = makeText(canvas, "LevelText", "Level", 76, Look::Coral, HAlign::Center,
                                  UiPlace::at({0.5f, 1}, {0, -110}, {640, 110}));
    title->getComponent<Text>()->bold = true;
    makeText(canvas, "WorldText", worldName(), Look::Body - 4, Look::InkSoft, HAlign::Center,
             UiPlace::at({0.5f, 1}, {0, -195}, {640, 64}));

    // Cell and piece templates.
    SceneObject* slot = cellTemplate("tile_background", TileLook::Kind::Slot, Tile::Type::Background, false);
    SceneObject* plate = cellTemplate("tile_background2", TileLook::Kind::Plate, Tile::Type::Background, false);
    SceneObject* rest = cellTemplate("tile_background_bottom", TileLook::Kind::Rest, Tile::Type::Background, false);
    SceneObject* shadow = cellTemplate("tile_shadow", TileLook::Kind::Shadow, Tile::Type::Background, false);
    SceneObject* stone = cellTemplate("tile_stone", TileLook::Kind::Stone, Tile::Type::Stone, false);
    // The one template that catches the pointer. It starts with the first tile sprite, so
    // tileSprites() must not be empty; the whole set goes to MonoUtils below.
    SceneObject* cell = cellTemplate("tile_normal", TileLook::Kind::Cell, Tile::Type::Normal, true,
                                     TileLook::tileSprites().front());
    cell->getComponent<Tile>()->main = true;
    // MainController::ArmTile looks for this component when the board is finished and skips a cell
    // that lacks it.
    cell->addComponent<PopDown>();
    SceneObject* piece = w.createTemplate("piecePrefab");
    piece->place({0.5f, 0.5f}, {0, 0}, {0, 0});
    // The shadows hang under the piece, so they move along with it.
    SceneObject* shadows = w.create("shadows", piece);
    shadows->place({0.5f, 0.5f}, {0, 0}, {0, 0});
    piece->addComponent<Piece>()->shadows = shadows;
    SceneObject* marker = cellTemplate("highlight", TileLook::Kind::Highlight, Tile::Type::Background, false);

    // The board: its pivot at its lower-left corner, centred on the area's centre once loaded.
    SceneObject* area = makeGroup(canvas, "BoardArea", UiPlace::at({0.5f, 0}, {0, kBoardCentreY}, {0, 0}));
    SceneObject* board = w.create("Board", area);
    board->place({0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0});
    // The four layers share the board's origin, so one cell position means the same place in each
    // of them.
    SceneObject* boardCells = layer(board, "BoardCells");
    SceneObject* highlights = layer(board, "Highlights");
    SceneObject* boardPieces = layer(board, "BoardPieces");
    SceneObject* hints = layer(board, "HintPieces");
    hints->addComponent<AlphaGroup>()->blocksRaycasts = false;  // a hint shows a place; it is not a piece to take

    // The bottom area: the 17 x 7 resting grid at 0.53, centred in its tray.
    const float k = Const::SCALED_TILE;
    // Columns run 0 to 16 and rows 0 to 6. The size is the far cell's centre plus its reach beyond
    // that centre, an edge length across and half a height up, all scaled by k. Changing the
    // resting grid's dimensions means changing these indices too.
    const Vec2 grid{(HexGrid::CellPosition(16, 0).x + HexGrid::EDGE_SIZE) * k,
                    (HexGrid::CellPosition(1, 6).y + HexGrid::HEIGHT / 2) * k};
    SceneObject* tray = makePanel(canvas, "BottomRegion", UiPlace::at({0.5f, 0}, {0, kTrayCentreY}, kTraySize),
                                  Look::Panel, 56, true);
    tray->getComponent<Image>()->raycastTarget = false;
    // Splits the leftover space evenly: a grid 600 wide in the 680 tray would start 40 from the
    // left edge. Both tray layers use this origin, so resting marks and pieces line up.
    const Vec2 origin = (kTraySize - grid) * 0.5f;
    SceneObject* restMarks = layer(tray, "RestMarks", origin);
    SceneObject* bottomPieces = layer(tray, "BottomPieces", origin);

    // A child of the canvas rather than of the board or tray, so it is tied to neither one's local
    // space or scale.
    SceneObject* drag = makeGroup(canvas, "DragRegion", UiPlace::fill());


    // Set up ahead of the TileRegion and the controller, because board code finds its templates
    // and parent layers through MonoUtils::instance.
    SceneKit::component<MonoUtils>("MonoUtils", nullptr, [&](MonoUtils& mu) {
        mu.tile_background = slot;
        mu.tile_background2 = plate;
        mu.tile_background_bottom = rest;
        mu.tile_shadow = shadow;
        mu.tile_stone = stone;
        mu.tile_normal = cell;
        mu.piecePrefab = piece;
        mu.dragRegion = drag;
        mu.bottomRegion = tray;
        mu.hintPiecesTransform = hints;
        mu.backgroundTilesTransform = boardCells;
        mu.piecesTransform = boardPieces;
        mu.piecesBottomTransform = bottomPieces;
        mu.bottomRegionBGTransform = restMarks;
        mu.highlightsTransform = highlights;
        mu.tileSprites = TileLook::tileSprites();
    });
    TileRegion* region = board->addComponent<TileRegion>();
    // Must come before the controller is created, as its set-up callback copies these parts.
    LevelDecor::Parts parts = LevelDecor::Build(canvas, hints);
    SceneKit::component<MainController>("LevelController", nullptr, [&](MainController& mc) {
        // The pool sits on the controller's own object and hands out highlight markers; the board
        // gets at it through LevelHost::pooler.
        auto* pool = mc.object().addComponent<Pooler>();
        pool->objectPrefab = marker;
        mc.pooler = pool;
        mc.tileRegion = region;
        mc.hintPieces = hints;
        // NextLevel and nextBtn below refer to the same button; the grow animation is played
        // through nextBtn.
        mc.NextLevel = parts.nextBtn;
        mc.levelText = title->getComponent<Text>();
        mc.popitImage = bubbleCellTexture(true);
        mc.bubbleImage = bubbleCellTexture(false);
        mc.hand = parts.hand;
        mc.popItSound = parts.popItSound;
        mc.completeParticles = parts.completeParticles;
        mc.nextBtn = parts.nextBtn;
    });
    SceneKit::dialogs(canvas);
    // Has to follow SceneKit::dialogs: with no pause dialog registered, AddDialogs would return
    // without adding the replay button.
    LevelDecor::AddDialogs();
}

}  // namespace TilePuzzleScenes
