#include "app/GameScenes.h"

#include "ads/AdsScenes.h"
#include "popit/PopitScenes.h"
#include "popitpuzzle/PopitPuzzleScenes.h"
#include "shell/ShellScenes.h"
#include "tilepuzzle/TilePuzzleScenes.h"
#include "trading/TradingScenes.h"

void registerGameScenes() {
    ShellScenes::Register();
    PopitScenes::Register();
    TilePuzzleScenes::Register();
    PopitPuzzleScenes::Register();
    AdsScenes::Register();
    TradingScenes::Register();
}
