#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shell/BaseController.h"
#include "tilepuzzle/GameLevel.h"
#include "tilepuzzle/LevelPrefs.h"
#include "tilepuzzle/Tile.h"
#include "tilepuzzle/TileRegion2.h"

// The level maker: the designer thins a full grid out into a board, cuts it into pieces, marks
// decoys and gives every piece its resting cell. Every text it makes goes to the log and into the
// working copy MakeLevels/World_W/Level_L.txt under `folder`.
class MakeLevelController : public BaseController {
    ENGINE_COMPONENT(MakeLevelController)
public:
    static inline engine::Ref<MakeLevelController> instance;
    // Where working copies live (set from the command line; the data folder when empty).
    static inline std::string folder;

    engine::Ref<TileRegion2> tileRegion;
    GameLevel gameLevel;
    engine::Ref<engine::SceneObject> NextLevel;
    int world = 1;
    int level = 1;
    LevelPrefs levelPrefs;
    std::vector<engine::Ref<Tile>> listSlots;
    std::vector<std::vector<engine::Ref<Tile>>> pieces;
    int totalTiles = 0;
    std::string redundantPiece;
    engine::Ref<engine::Text> statusText;  // what the last operation did, for the designer

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    void LoadListSlots();
    void GeneratePositions();
    void GeneratePieces();
    bool HasElement(const Tile& element) const;
    void GetRedundant();
    void AdjustPieces();
    void ShowHint();
    void OnComplete();
    void SavePrefs();
    void NextLevelStart();
    void ApplyLevel() {}
    // Checks the working copy with the game's own level check and says what it found.
    void CheckLevel();

    std::string workingCopyPath() const;  // the file, in `folder`

private:
    void save();
    void say(const std::string& line);
};
