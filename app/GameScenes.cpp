#include "app/GameScenes.h"

#include "ads/AdsScenes.h"
#include "popit/PopitScenes.h"
#include "shell/ShellScenes.h"

void registerGameScenes() {
    ShellScenes::Register();
    PopitScenes::Register();
    AdsScenes::Register();
}
