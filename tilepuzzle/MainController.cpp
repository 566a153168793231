/*
 * Drives one level from loading to the complete dialog. The first frame loads and checks the
 * level, fills the board and opens play. When the board is full, OnComplete stops play, unlocks
 * the next level and brings in the next button, while ArmTile turns cells into bubbles. levelCheck
 * then compares the pops with popIn and starts showComplete for the celebration.
 */
#include "tilepuzzle/MainController.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Image.h"
#include "shell/AdHooks.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"
#include "shell/Keys.h"
#include "shell/SceneNames.h"
#include "shell/Sound.h"
#include "shell/SoundHandler.h"
#include "shell/Timer.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelController.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/PopDown.h"
#include "tilepuzzle/TileLook.h"
#include "tilepuzzle/UiConfetti.h"
#include "tilepuzzle/Utils.h"

using namespace engine;

// This class's `instance` hides the one in LevelHost, so both are set: the base call serves code
// that knows only LevelHost.
void MainController::onCreate() {
    LevelHost::onCreate();
    instance = this;
}

void MainController::onFirstFrame() {
    level = GameState::chosenLevel;
    world = GameState::chosenWorld;
    LevelText::Result loaded = LevelText::LoadLevel(GameLevel::ResourcePath(world, level));
    // Leaves before the board is filled or play is opened, so a rejected level is never partly
    // built.
    if (!loaded.ok()) {
        Log::error("Level " + std::to_string(world) + "-" + std::to_string(level) + ": " + loaded.message() +
                   "; back to the level list");
        CUtils::LoadScene(SceneNames::kLevelList, false);
        return;
    }
    gameLevel = loaded.level->gameLevel;
    // A stored placement record is not read back: every level starts with its pieces at rest.
    levelPrefs = std::make_shared<LevelPrefs>();
    if (SoundHandler::instance && Prefs::store().getInt(Keys::Sound, 0) != 0) SoundHandler::instance->mainMenuSoundSet(0);
    if (tileRegion) tileRegion->Load(gameLevel);
    GameState::canPlay = true;
    if (levelText) levelText->text = "Level " + std::to_string(level);
    ProcessLevelGift();
    Utils::IncreaseNumMoves(world, level);
}

// The balance is tested first and the charge comes last: a hint is paid for only when the board
// reports that it showed one.
void MainController::ShowHint() {
    increamentDone = true;
    if (GameState::hint.GetValue() >= 1 && tileRegion && tileRegion->ShowHint()) AddHint(-1);
}

void MainController::AddHint(int num) { GameState::hint.ChangeValue(num); }

void MainController::ProcessLevelGift() {
    // Levels 3, 7, 11 and so on carry a gift, once each. It is marked as received before the
    // delayed dialog is scheduled, so leaving within that half second does not offer it again.
    if (level % 4 != 3 || Utils::IsGiftReceived(world, level)) return;
    Utils::ReceiveGift(world, level);
    Timer::Schedule(this, 0.5f, [] {
        if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::LevelGift, DialogShow::REPLACE_CURRENT);
    });
}

void MainController::OnComplete(int numTile) {
    GameState::canPlay = false;
    // The unlock moves only when this is the furthest level open; finishing an older one again
    // changes nothing.
    if (LevelController::GetUnlockLevel(world) == level) LevelController::SetUnlockLevel(world, level + 1);
    Ref<SceneObject> next = nextBtn;
    // The wait grows with the board: 20 tiles give 0.7 + 0.6 = 1.3 seconds. The Ref is tested
    // again when the time is up.
    invokeAfter(0.7f + 0.03f * static_cast<float>(numTile), [next] {
        if (next) Tweens::playById(*next, "11");
    });
    if (Sound::instance) Sound::instance->Play(Sound::Others::Complete, 1);
}

void MainController::ArmTile(Tile& tile) {
    auto* pop = tile.object().getComponent<PopDown>();
    if (!pop) return;
    pop->oneTime = true;
    // The finished board turns into a pop-it: each cell a bubble in its piece's colour, named by
    // the board cell it covers.
    tile.object().name = "Cell " + Utils::ConvertToString(tile.boardPosition);
    if (auto* img = tile.object().getComponent<Image>(); img && bubbleImage) {
        img->sprite = bubbleImage;
        // A tile with no piece takes the colour of piece 0.
        img->color = TileLook::pieceColour(tile.piece ? tile.piece->id : 0);
    }
}

void MainController::levelCheck() {
    if (totalPops == popIn || totalPops == popIn + 2) startRoutine(showComplete());
}

// Runs as a routine so that the last pop has a second to be seen before the confetti and the
// dialog.
Routine MainController::showComplete() {
    co_await seconds(1.0f);
    if (completeParticles) {
        if (completeParticles->activeSelf()) {
            if (auto* c = completeParticles->getComponent<UiConfetti>()) c->play();
        } else {
            completeParticles->setActive(true);
        }
    }
    if (nextBtn) Tweens::pause(*nextBtn);
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::Complete, DialogShow::REPLACE_CURRENT);
}

// Reopens play, which OnComplete had closed, and sends the pieces back to the tray. The loop
// rereads the list's size on each pass and skips empty references.
void MainController::Replay() {
    GameState::canPlay = true;
    if (tileRegion)
        for (size_t i = 0; i < tileRegion->pieces.size(); ++i)
            if (Piece* p = tileRegion->pieces[i].get()) p->MoveToBottom();
    if (Sound::instance) Sound::instance->Play(Sound::Others::Replay, 1);
}

// Moves the choice on before the scene changes, so the level list opens with the new number
// already set.
void MainController::NextLevelStart() {
    GameState::chosenLevel += 1;
    AdHooks::Interstitial();
    CUtils::LoadScene(SceneNames::kLevelList, true);
}
