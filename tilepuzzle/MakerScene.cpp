// Assembly of the level maker, a designer's screen opened from the command line.
#include <string>

#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/Look.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/HexGrid.h"
#include "tilepuzzle/MakeLevelController.h"
#include "tilepuzzle/MonoUtils.h"
#include "tilepuzzle/Piece2.h"
#include "tilepuzzle/Tile.h"
#include "tilepuzzle/TileLook.h"
#include "tilepuzzle/TilePuzzleScenes.h"
#include "tilepuzzle/TileRegion2.h"

using namespace engine;

namespace TilePuzzleScenes {

namespace {
// These sit outside the scene's objects, so the chosen level is still known each time
// BuildLevelMaker runs. Without a call to SetMakerLevel the maker opens on world 1, level 1.
int makerWorld = 1, makerLevel = 1;

// A zero-sized group tied to the parent's {0, 0} corner, with `at` moving its origin. Children can
// then use grid coordinates directly, without allowing for a panel size.
SceneObject* layer(SceneObject* parent, const std::string& name, Vec2 at = {}) {
    return makeGroup(parent, name, UiPlace::at({0, 0}, at, {0, 0}, {0, 0}));
}

// Builds a template sized from `kind`, whichever picture it shows. A null `sprite` falls back to
// the stock texture of that kind, so the slot passes none and the normal cell passes a piece
// picture.
SceneObject* cellTemplate(const std::string& name, TileLook::Kind kind, Tile::Type type, std::shared_ptr<Texture> sprite = nullptr) {
    SceneObject* t = World::get().createTemplate(name);
    t->place({0.5f, 0.5f}, {0, 0}, {static_cast<float>(TileLook::widthOf(kind)), static_cast<float>(TileLook::heightOf(kind))});
    auto* img = t->addComponent<Image>();
    img->sprite = sprite ? sprite : TileLook::texture(kind);
    img->raycastTarget = false;  // the cells take the pointer while the maker lives (Tile)
    t->addComponent<Tile>()->type = type;
    return t;
}
}  // namespace

// Call this before BuildLevelMaker: the heading and the controller copy the numbers while the
// screen is built, so a later call leaves an open screen as it is.
void SetMakerLevel(int world, int level) {
    makerWorld = world;
    makerLevel = level;
}

// Builds in dependency order: templates and layers first, then the registry that points to them,
// then the board region, the controller that uses it, and last the buttons that call the
// controller.
void BuildLevelMaker() {
    auto& w = World::get();
    SceneObject* canvas = SceneKit::screen(SceneNames::LevelMaker, Look::BackgroundAlt);
    SceneObject* title = makeText(canvas, "Title", "Level Maker", 72, Look::Coral, HAlign::Center, UiPlace::at({0.5f, 1}, {0, -90}, {900, 100}));
    title->getComponent<Text>()->bold = true;
    makeText(canvas, "Which", "World " + std::to_string(makerWorld) + " - Level " + std::to_string(makerLevel), Look::Body,
             Look::InkSoft, HAlign::Center, UiPlace::at({0.5f, 1}, {0, -170}, {900, 64}));

    SceneObject* slot = cellTemplate("tile_background", TileLook::Kind::Slot, Tile::Type::Background);
    // The picture list must not be empty here, because front() is taken without a check. This
    // first picture is a placeholder that Piece2::onFirstFrame replaces with the one for the
    // piece's id.
    SceneObject* cell = cellTemplate("tile_normal", TileLook::Kind::Cell, Tile::Type::Normal, TileLook::tileSprites().front());
    // Overrides the setting made in cellTemplate, so a normal cell can be hit by the pointer while
    // a background slot lets it through.
    cell->getComponent<Image>()->raycastTarget = true;
    // The piece itself has no image and no size; what the designer sees and presses are the cells.
    SceneObject* piece = w.createTemplate("piece2Prefab");
    piece->place({0.5f, 0.5f}, {0, 0}, {0, 0});
    piece->addComponent<Piece2>();

    // The board grid, 7 columns by 8 rows, centred in its area.
    const Vec2 grid{(HexGrid::CellPosition(6, 0).x + HexGrid::EDGE_SIZE), HexGrid::CellPosition(1, 7).y + HexGrid::HEIGHT / 2};
    SceneObject* area = makeGroup(canvas, "BoardArea", UiPlace::at({0.5f, 0}, {0, 1290}, {0, 0}));
    // Moving the origin back by half the grid puts the middle of the grid on the BoardArea point.
    // A grid 800 wide, for instance, would start at x = -400.
    SceneObject* board = layer(area, "Board", grid * -0.5f);
    SceneObject* backgrounds = layer(board, "Backgrounds");
    SceneObject* hints = layer(board, "HintPieces");

    // The bottom area's 17 x 7 grid at 0.53.
    const float k = Const::SCALED_TILE;
    const Vec2 botGrid{(HexGrid::CellPosition(16, 0).x + HexGrid::EDGE_SIZE) * k, (HexGrid::CellPosition(1, 6).y + HexGrid::HEIGHT / 2) * k};
    const Vec2 traySize{680, 340};
    SceneObject* tray = makePanel(canvas, "BottomArea", UiPlace::at({0.5f, 0}, {0, 560}, traySize), Look::Panel, 48, true);
    tray->getComponent<Image>()->raycastTarget = false;
    // Half of the space left over goes on each side, which centres the small grid in the tray. If
    // the grid were 600 wide, the 680 tray would leave 80, so it would start at x = 40.
    SceneObject* bottom = layer(tray, "BottomRegion", (traySize - botGrid) * 0.5f);
    SceneObject* drag = makeGroup(canvas, "DragRegion", UiPlace::fill());

    SceneObject* status = makeText(canvas, "Status", "", 40, Look::Ink, HAlign::Center, UiPlace::at({0.5f, 0}, {0, 800}, {1000, 110}));
    status->getComponent<Text>()->wrap = true;

    // Fills the fields the maker has objects for. The others, such as piecesTransform and
    // highlightsTransform, are not set here, so code shared with the maker has to test them before
    // use.
    SceneKit::component<MonoUtils>("MonoUtils", nullptr, [&](MonoUtils& mu) {
        mu.tile_background = slot;
        mu.tile_normal = cell;
        mu.piece2Prefab = piece;
        mu.dragRegion = drag;
        mu.bottomRegion = bottom;
        mu.hintPiecesTransform = hints;
        mu.backgroundTilesTransform = backgrounds;
        mu.tileSprites = TileLook::tileSprites();
    });
    auto* region = board->addComponent<TileRegion2>();
    region->homeArea = tray;

    SceneObject* next = nullptr;
    auto* mc = SceneKit::component<MakeLevelController>("MakeLevelController", nullptr, [&](MakeLevelController& m) {
        m.donotDestroyOnLoad = SceneKit::holder();
        m.sceneName = SceneNames::LevelMaker;
        m.tileRegion = region;
        m.world = makerWorld;
        m.level = makerLevel;
        m.statusText = status->getComponent<Text>();
    });
    // The button handlers hold this Ref and test it before each call, so a press does nothing once
    // the controller is gone.
    Ref<MakeLevelController> ref = mc;

    // One button for each operation, in two rows.
    struct Op {
        const char* name;
        const char* label;
        Color color;
        void (MakeLevelController::*run)();
    };
    const Op ops[] = {{"GeneratePositions", "Board", Look::Coral, &MakeLevelController::GeneratePositions},
                      {"GeneratePieces", "Cut", Look::Sky, &MakeLevelController::GeneratePieces},
                      {"GetRedundant", "Decoy", Look::Lavender, &MakeLevelController::GetRedundant},
                      {"AdjustPieces", "Rests", Look::Mint, &MakeLevelController::AdjustPieces},
                      {"ShowHint", "Hint", Look::Lemon, &MakeLevelController::ShowHint},
                      {"CheckLevel", "Check", Look::Peach, &MakeLevelController::CheckLevel}};
    // The count must match the `ops` table. Columns are 255 apart around the centre: i = 0 gives x
    // = -382.5 and y = 300, while i = 4 starts the second row at x = -382.5 and y = 150. Places 6
    // and 7 belong to Reopen and Next below, so a further operation needs a new place.
    for (int i = 0; i < 6; ++i) {
        // The handler captures this copy by value, since the `ops` array ends with the function
        // while the button lives on.
        const Op op = ops[i];
        const float x = (static_cast<float>(i % 4) - 1.5f) * 255, y = i < 4 ? 300.0f : 150.0f;
        makeButton(canvas, op.name, op.label, UiPlace::at({0.5f, 0}, {x, y}, {240, 130}), op.color, [ref, op] {
            if (ref) (ref.get()->*op.run)();
        });
    }
    makeButton(canvas, "Reopen", "Reopen", UiPlace::at({0.5f, 0}, {0.5f * 255, 150}, {240, 130}), Look::InkSoft,
               [] { engine::Scenes::reload(); });
    next = makeButton(canvas, "NextLevel", "Next", UiPlace::at({0.5f, 0}, {1.5f * 255, 150}, {240, 130}), Look::Coral, [ref] {
        if (ref) ref->NextLevelStart();
    });
    next->setActive(false);
    // Set after creation because the two need each other: the button's handler captures the
    // controller, and the controller keeps the button, which starts hidden.
    mc->NextLevel = next;
    SceneKit::dialogs(canvas);
}

}  // namespace TilePuzzleScenes
