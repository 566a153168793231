#pragma once

// The pop-it puzzle's scene "GamePlayPP". Register() puts it in the build list in place of the
// shell's placeholder; call it after the shell's.
namespace PopitPuzzleScenes {
void Register();
void BuildGamePlay();
}  // namespace PopitPuzzleScenes
