#include "app/GameScenes.h"

#include "ads/AdsScenes.h"
#include "shell/ShellScenes.h"

void registerGameScenes() {
    ShellScenes::Register();
    AdsScenes::Register();
}
