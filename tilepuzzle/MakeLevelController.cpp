/*
 * Runs the level maker, where a designer clears cells of a grid to shape a board, cuts it into
 * pieces and sets their resting places. Each finished stage becomes one of the two level texts in
 * gameLevel, and save() rewrites the working copy from both. The stages build on each other: the
 * board is written and reopened first, then GeneratePieces collects newly cleared cells until the
 * whole board is cut, and AdjustPieces records where the pieces were dragged. LevelText supplies
 * the rules, both when a copy is read and in CheckLevel.
 */
#include "tilepuzzle/MakeLevelController.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "shell/CUtils.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/MonoUtils.h"
#include "tilepuzzle/Utils.h"

using namespace engine;

namespace {

std::string cellText(Vec2 c) { return Utils::ConvertToString(c); }

// The two texts of a working copy, each kept only when it passes the level check: a copy in the
// middle of its making has a board and no pieces yet.
GameLevel readWorkingCopy(const std::string& text, const std::string& where) {
    GameLevel out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Ten and seven are the lengths of the two prefixes, space included. When a field appears
        // twice the later line wins, and lines that match neither prefix are skipped.
        if (line.rfind("positions ", 0) == 0) out.positions = line.substr(10);
        else if (line.rfind("pieces ", 0) == 0) out.pieces = line.substr(7);
    }
    // Pieces mean nothing without a board, so both are dropped.
    if (out.positions.empty()) return {};
    LevelText::Result board = LevelText::Validate(GameLevel{out.positions, "0,0-0,0|"});
    if (!board.ok() && board.line == 1) {
        Log::error("Level maker: " + where + ": board " + board.reason + "; starting from a full grid");
        return {};
    }
    if (!out.pieces.empty()) {
        // Now the real pieces are checked. A fault here costs the pieces alone and keeps the
        // board, so the designer can cut it again.
        LevelText::Result all = LevelText::Validate(out);
        if (!all.ok()) {
            Log::error("Level maker: " + where + ": pieces " + all.reason + "; the pieces are left out");
            out.pieces.clear();
        }
    }
    return out;
}

}  // namespace

void MakeLevelController::onCreate() {
    BaseController::onCreate();
    instance = this;
    // The hook tests the instance on each call instead of capturing `this`, so it holds no pointer
    // to a destroyed controller.
    Utils::levelMakerAlive = [] { return static_cast<bool>(MakeLevelController::instance); };
}

void MakeLevelController::onDestroy() {
    // Clears the hook only for the current instance, so an older controller destroyed late does
    // not switch off a newer one's.
    if (instance.get() == this) Utils::levelMakerAlive = nullptr;
}

// A set `folder` takes the place of the application's data directory.
std::string MakeLevelController::workingCopyPath() const {
    const std::string base = folder.empty() ? Application::dataDir() : folder;
    return (std::filesystem::path(base) / (GameLevel::MakeLevelPath(world, level) + ".txt")).string();
}

void MakeLevelController::onFirstFrame() {
    BaseController::onFirstFrame();
    // The designer's working copy, else one shipped under the assets' MakeLevels.
    std::string text;
    const std::string path = workingCopyPath();
    std::ifstream in(path, std::ios::binary);
    // A working copy that opens is the one used, even if its content is rejected; the shipped
    // level is looked for only when the file cannot be opened.
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        gameLevel = readWorkingCopy(text, path);
    } else if (std::filesystem::exists(Assets::path(GameLevel::MakeLevelPath(world, level) + ".txt")) &&
               Assets::readText(GameLevel::MakeLevelPath(world, level) + ".txt", text)) {
        gameLevel = readWorkingCopy(text, GameLevel::MakeLevelPath(world, level));
    }
    if (Utils::GetLevelData(GameState::chosenWorld, GameState::chosenLevel).empty()) levelPrefs = LevelPrefs{};
    if (tileRegion) {
        tileRegion->Testing(gameLevel);
        tileRegion->Testing2();
        if (!gameLevel.pieces.empty()) tileRegion->LoadPieces(gameLevel);
    }
    // Comes after the board is laid out, because it collects the tiles that now stand in the
    // background layer.
    LoadListSlots();
    say("World " + std::to_string(world) + ", level " + std::to_string(level) + ": " +
        (gameLevel.positions.empty() ? "tap the cells that are not part of the board, then Board"
         : gameLevel.pieces.empty()  ? "tap the cells of one piece, then Cut"
                                     : "drag the pieces to their resting cells, then Rests"));
}

// Records the tiles active at this moment. GeneratePieces relies on the list being taken before
// cells are cleared: a listed tile that has since turned inactive is one the designer picked.
void MakeLevelController::LoadListSlots() {
    listSlots.clear();
    SceneObject* layer = MonoUtils::instance ? MonoUtils::instance->backgroundTilesTransform.get() : nullptr;
    if (!layer) return;
    const auto& kids = layer->children();
    for (size_t i = 0; i < kids.size(); ++i)
        if (Tile* t = kids[i]->getComponent<Tile>(); t && t->isActive) listSlots.emplace_back(t);
}

// Collects the slots afresh, so cells tapped away since opening drop out of the board. Entries
// have two parts, which makes each cell playable, and the trailing "|" is harmless because empty
// entries are skipped.
void MakeLevelController::GeneratePositions() {
    LoadListSlots();
    std::string text;
    for (const auto& t : listSlots)
        if (t) text += cellText(t->position) + "|";
    gameLevel.positions = text;
    Log::info(text);
    save();
    say("Board of " + std::to_string(listSlots.size()) + " cells written; Reopen to cut it into pieces");
}

// Compares addresses, so it asks for this very tile and not for one at an equal position.
bool MakeLevelController::HasElement(const Tile& element) const {
    for (const auto& piece : pieces)
        for (const auto& t : piece)
            if (t.get() == &element) return true;
    return false;
}

// Takes the listed cells that are cleared and in no earlier piece as one new piece. Cells keep the
// order of listSlots, so the first of them becomes the anchor that the level check wants in the
// leftmost column.
void MakeLevelController::GeneratePieces() {
    std::vector<Ref<Tile>> piece;
    for (const auto& t : listSlots)
        if (t && !t->isActive && !HasElement(*t)) piece.push_back(t);
    if (piece.empty()) {
        say("No newly cleared cells: nothing to cut");
        return;
    }
    totalTiles += static_cast<int>(piece.size());
    pieces.push_back(std::move(piece));
    std::string text;
    // The text is rebuilt from all pieces on each cut, with 0,0 as the resting cell until
    // AdjustPieces replaces it.
    for (const auto& p : pieces) {
        for (const auto& t : p)
            if (t) text += cellText(t->position) + "-";
        text += "0,0|";
    }
    if (!redundantPiece.empty()) text += redundantPiece;
    Log::info(text);
    // Nothing is saved until the cuts cover the board: with 12 slots, cuts of 4 and 5 report 3
    // cells left, and a third cut of 3 writes the file. Decoy cells are not part of this count.
    if (totalTiles == static_cast<int>(listSlots.size())) {
        gameLevel.pieces = text;
        save();
        if (tileRegion) tileRegion->LoadPieces(gameLevel);
        say(std::to_string(pieces.size()) + " pieces cut and written; drag each to its resting cell, then Rests");
    } else {
        say("Piece " + std::to_string(pieces.size()) + " cut; " + std::to_string(static_cast<int>(listSlots.size()) - totalTiles) +
            " cells left");
    }
}

// Decoy cells are not entered in `pieces`, so while they stay cleared the next cut would pick them
// up. Restore them before cutting.
void MakeLevelController::GetRedundant() {
    const size_t before = redundantPiece.size();
    for (const auto& t : listSlots)
        if (t && !t->isActive && !HasElement(*t)) redundantPiece += cellText(t->position) + "-";
    // The string keeps earlier decoys too, so growth, not emptiness, tells whether this call found
    // a cell.
    if (redundantPiece.size() == before) {
        say("No cleared cells outside the pieces: no decoy");
        return;
    }
    redundantPiece += "0,0-r|";
    Log::info(redundantPiece);
    say("Decoy kept; it goes with the pieces when they are written");
}

void MakeLevelController::AdjustPieces() {
    if (!tileRegion) return;
    std::string text;
    for (const auto& ref : tileRegion->pieces) {
        const Piece2* p = ref.get();
        if (!p) continue;
        for (Vec2 c : p->defaultPositions) text += cellText(c) + "-";
        // A piece lying on the board is written with its first board cell as the resting cell; one
        // in the tray keeps its bottomPosition.
        text += cellText(p->boardPositions.empty() ? p->bottomPosition : p->boardPositions.front());
        if (p->isRedundant) text += "-r";
        text += "|";
    }
    gameLevel.pieces = text;
    Log::info(text);
    save();
    say("Resting cells written");
}

void MakeLevelController::ShowHint() {
    if (tileRegion && tileRegion->ShowHint()) say("Hint shown");
    else say("No piece left to hint");
}

void MakeLevelController::OnComplete() {
    SavePrefs();
    Log::info("On Complete");
}

// Writes no record here; it just reveals the next button, if there is one.
void MakeLevelController::SavePrefs() {
    if (NextLevel) NextLevel->setActive(true);
}

void MakeLevelController::NextLevelStart() {
    GameState::chosenLevel += 1;
    CUtils::LoadScene(SceneNames::kLevelList, true);
}

void MakeLevelController::CheckLevel() {
    LevelText::Result r = LevelText::Validate(gameLevel);
    say(r.ok() ? "The level passes the game's check" : "Not playable yet: " + r.message());
}

// Replaces the whole file. The leading "#" line is skipped by ParseLevel, so the copy has the form
// of a level file.
void MakeLevelController::save() {
    const std::string path = workingCopyPath();
    std::error_code ec;
    // The error code keeps this call from throwing; if the folder cannot be made, the stream below
    // fails to open and that is logged.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "# Made with the level maker: world " << world << ", level " << level << "\n"
        << "positions " << gameLevel.positions << "\n"
        << "pieces " << gameLevel.pieces << "\n";
    if (!out) Log::error("Level maker: could not write " + path);
    else Log::info("Level maker: wrote " + path);
}

void MakeLevelController::say(const std::string& line) {
    if (statusText) statusText->text = line;
}
