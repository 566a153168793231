#include "app/GameScenes.h"

#include "shell/ShellScenes.h"

void registerGameScenes() { ShellScenes::Register(); }
