/*
 * Builds a playable puzzle board in code and plays it the way a finger would. A test calls load()
 * to hand a checked level to the region, then moves pieces with press, slideAnchorTo and release,
 * or dropOn for all three. These only push pointer events and run frames, so the board's own input
 * handling does the work. What comes of it is read from the region's pieces and slots, from the
 * recording host and from the audio play log.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/Motion.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Sound.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelHost.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/MonoUtils.h"
#include "tilepuzzle/Piece.h"
#include "tilepuzzle/Pooler.h"
#include "tilepuzzle/Tile.h"
#include "tilepuzzle/TileRegion.h"
#include "tilepuzzle/Utils.h"

// A level controller that records what the board tells it.
class RecordingHost : public LevelHost {
    ENGINE_COMPONENT(RecordingHost)
public:
    // The -1 values mean that no completion has been reported yet, which 0 could not tell apart
    // from a real count.
    int completions = 0, completedTiles = -1, movesAtCompletion = -1;
    void OnComplete(int numTile) override {
        ++completions;
        completedTiles = numTile;
        // Read during the call and not afterwards, so a test can tell which move count was already
        // stored when the controller was told.
        movesAtCompletion = Utils::GetNumMoves(GameState::chosenWorld, GameState::chosenLevel);
        // Stops play once the level is done; SetUp turns it on again, as GameState outlives a
        // single test.
        GameState::canPlay = false;
    }
};

// A level scene's board on a fresh world: camera, canvas, layers and plain cell templates (no
// pictures), the sound player, a recording controller. Frames step at 60 a second; the pointer
// goes through the engine's own queue.
struct BoardTest : ::testing::Test {
    // Set by SetUp and pointing into its world, so they must not be used once World::reset has
    // run.
    RecordingHost* host = nullptr;
    TileRegion* region = nullptr;
    MonoUtils* mono = nullptr;

    void SetUp() override {
        using namespace engine;
        World::reset();
        Scenes::clearBuildList();
        Prefs::setStore(nullptr);
        CPlayerPrefs::resetForTests();
        Log::clear();
        Log::setQuiet(true);
        Audio::init();
        UiSystem::init();
        Input::init();
        AnimSystem::ensure();
        AudioDevice::clearPlayLog();
        Motion::setMode2D(true);
        GameState::chosenWorld = 1;
        GameState::chosenLevel = 1;
        GameState::canPlay = true;

        auto& w = World::get();
        SceneObject* cam = w.create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 0, -10};
        auto* c = cam->addComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = 9.6f;
        SceneObject* canvas = makeCanvas("Canvas");
        SceneObject* area = makeGroup(canvas, "BoardArea", UiPlace::at({0.5f, 0}, {0, 1200}, {0, 0}));
        SceneObject* board = w.create("Board", area);
        board->place({0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0});
        // Layers have no size of their own, so what is put in one is placed from a single point.
        auto layer = [&](SceneObject* parent, const char* name, Vec2 at = {}) {
            return makeGroup(parent, name, UiPlace::at({0, 0}, at, {0, 0}, {0, 0}));
        };
        SceneObject* cells = layer(board, "BoardCells");
        SceneObject* highlights = layer(board, "Highlights");
        SceneObject* boardPieces = layer(board, "BoardPieces");
        SceneObject* hints = layer(board, "HintPieces");
        SceneObject* tray = makeGroup(canvas, "BottomRegion", UiPlace::at({0.5f, 0}, {0, 300}, {680, 360}));
        // The marks and the pieces in the tray have the same offset, so equal positions in the two
        // layers fall on the same spot.
        SceneObject* rest = layer(tray, "RestMarks", {50, 35});
        SceneObject* bottom = layer(tray, "BottomPieces", {50, 35});
        SceneObject* drag = makeGroup(canvas, "DragRegion", UiPlace::fill());

        auto cell = [&](const char* name, bool catches) {
            SceneObject* t = w.createTemplate(name);
            t->place({0.5f, 0.5f}, {0, 0}, {Tile::WIDTH, Tile::HEIGHT});
            // Only tile_normal is made to catch the pointer; backgrounds, shadows, stones and the
            // highlight marker leave a press to the piece cells.
            t->addComponent<Image>()->raycastTarget = catches;
            t->addComponent<Tile>();
            return t;
        };
        SceneObject* piece = w.createTemplate("piecePrefab");
        piece->place({0.5f, 0.5f}, {0, 0}, {0, 0});
        SceneObject* shadows = w.create("shadows", piece);
        piece->addComponent<Piece>()->shadows = shadows;
        SceneObject* marker = cell("highlight", false);

        SceneObject* soundObj = w.create("Sound");
        // Kept inactive until its source and clips are filled in, so that nothing starts on a
        // half-built object. MonoUtils and the controller below are made the same way.
        soundObj->setActive(false);
        auto* sound = soundObj->addComponent<Sound>();
        sound->audioSource = soundObj->addComponent<AudioSource>();
        for (const char* n : {"Select", "OnBoard", "OnBottom", "Replay", "Complete"}) sound->otherClips.push_back(Audio::clip(n));
        soundObj->setActive(true);

        SceneObject* muObj = w.create("MonoUtils");
        muObj->setActive(false);
        mono = muObj->addComponent<MonoUtils>();
        mono->tile_background = cell("tile_background", false);
        mono->tile_background2 = cell("tile_background2", false);
        mono->tile_background_bottom = cell("tile_background_bottom", false);
        mono->tile_shadow = cell("tile_shadow", false);
        mono->tile_stone = cell("tile_stone", false);
        mono->tile_normal = cell("tile_normal", true);
        mono->piecePrefab = piece;
        mono->dragRegion = drag;
        mono->bottomRegion = tray;
        mono->hintPiecesTransform = hints;
        mono->backgroundTilesTransform = cells;
        mono->piecesTransform = boardPieces;
        mono->piecesBottomTransform = bottom;
        mono->bottomRegionBGTransform = rest;
        mono->highlightsTransform = highlights;
        // Empty entries, one for each piece a level may have, so an index below kMaxPieces is in
        // range though no picture is loaded.
        mono->tileSprites.resize(LevelText::kMaxPieces);
        muObj->setActive(true);
        // Added after MonoUtils is filled and switched on, so the templates and layers are in
        // place before there is a region.
        region = board->addComponent<TileRegion>();

        SceneObject* hostObj = w.create("LevelController");
        hostObj->setActive(false);
        host = hostObj->addComponent<RecordingHost>();
        auto* pool = hostObj->addComponent<Pooler>();
        pool->objectPrefab = marker;
        host->pooler = pool;
        hostObj->setActive(true);
    }
    void TearDown() override { engine::World::reset(); }

    // Loads a level given as its two texts (they must pass the level check).
    void load(const std::string& positions, const std::string& pieces) {
        LevelText::Result r = LevelText::Validate(GameLevel{positions, pieces});
        // A failure returns from load() before r.level is read. The test is marked as failed, but
        // its body carries on after the call.
        ASSERT_TRUE(r.ok()) << r.message();
        region->Load(r.level->gameLevel);
        frames(2);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::get().frame(engine::Time::kFixedStep60);
    }
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // An id outside the level's pieces throws from at(); a negative one turns into a huge index
    // and throws as well.
    Piece* piece(int id) const { return region->pieces.at(static_cast<size_t>(id)).get(); }
    // Slots are looked up by position, with the column as x and the row as y.
    Tile* slot(int c, int r) const { return region->slots.find({static_cast<float>(c), static_cast<float>(r)}); }
    static engine::Vec2 at(const Tile& t) { return t.object().canvasRect().center(); }

    // A finger on the piece's anchor cell.
    static void press(const Piece& p) {
        engine::Input::pushPointer(at(*p.tileCenter()), true);
        frames(1);
    }
    // Slides the held finger so that the piece's anchor ends up at `target` (canvas units).
    static void slideAnchorTo(const Piece& p, engine::Vec2 target) {
        engine::Vec2 finger = engine::Input::pointerPosition();
        // The finger moves by the gap between anchor and target, not to the target itself, as it
        // need not be on the anchor. With the anchor at (100, 300) and the target at (180, 340) it
        // moves (80, 40), in four steps of (20, 10). The gap is measured once, so the piece must
        // have stopped growing and lifting by now.
        engine::Vec2 delta = target - at(*p.tileCenter());
        for (int i = 1; i <= 4; ++i) {
            engine::Input::pushPointer(finger + delta * (static_cast<float>(i) / 4), true);
            frames(1);
        }
    }
    static void release() {
        // Lets go where the finger already is, so that the release adds no movement.
        engine::Input::pushPointer(engine::Input::pointerPosition(), false);
        frames(1);
    }
    // Picks the piece up, brings its anchor onto the cell and lets go; waits for the glide.
    void dropOn(const Piece& p, engine::Vec2 target, float wait = 1.5f) {
        press(p);
        // Six frames are a tenth of a second; sliding sooner would measure the gap while the
        // anchor is still moving.
        frames(6);  // grown and lifted
        slideAnchorTo(p, target);
        release();
        // The default 1.5 seconds runs 90 frames.
        seconds(wait);
    }
    static int played(const std::string& clip) {
        int n = 0;
        // Adds one for each exact match since SetUp cleared the log: Select, OnBoard, Select gives
        // 2 for "Select".
        for (const auto& name : engine::AudioDevice::playLog()) n += name == clip;
        return n;
    }
};
