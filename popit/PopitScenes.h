#pragma once

// The pop-it fidget mode's two scenes: the selection ("MainMenu") and the board scene. Register()
// puts them in the build list in place of the shell's placeholders; call it after the shell's.
namespace PopitScenes {
void Register();
void BuildMainMenu();
void BuildBoard();
}  // namespace PopitScenes
