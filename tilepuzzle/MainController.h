#pragma once
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "tilepuzzle/GameLevel.h"
#include "tilepuzzle/LevelHost.h"
#include "tilepuzzle/TileRegion.h"

// Runs one level: loads it onto the board, grants its gift box, spends hints, records progress
// when the board is full, then counts the pops of the finished board and opens the complete
// dialog. The scene's base controller (visits, store saving) sits on an object of its own.
class MainController : public LevelHost {
    ENGINE_COMPONENT(MainController)
public:
    static inline engine::Ref<MainController> instance;

    engine::Ref<TileRegion> tileRegion;
    engine::Ref<engine::SceneObject> hintPieces;
    engine::Ref<engine::SceneObject> NextLevel;
    GameLevel gameLevel;
    int level = 1;
    int world = 1;
    engine::Ref<engine::Text> levelText;
    int popIn = 0;
    std::shared_ptr<engine::Texture> popitImage;
    std::shared_ptr<engine::Texture> bubbleImage;  // the look of an armed cell
    engine::Ref<engine::AudioSource> popItSound;
    engine::Ref<engine::SceneObject> completeParticles;
    engine::Ref<engine::SceneObject> nextBtn;  // carries the next button's animations ("11")

    void onCreate() override;
    void onFirstFrame() override;

    void ShowHint();
    void AddHint(int num);
    void ProcessLevelGift();
    void OnComplete(int numTile) override;
    void ArmTile(Tile& tile) override;
    void Replay();
    void NextLevelStart();
    void levelCheck();
    void SavePrefs() {}

private:
    engine::Routine showComplete();
};
