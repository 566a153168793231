#pragma once

// Puts the shell's scenes in the build list: the opening scene, home, the mode selection and the
// rooms of the modes.
namespace ShellScenes {
void Register();
// Building blocks other modes reuse.
void BuildOpening();
void BuildHome();
void BuildModeSelection();
}  // namespace ShellScenes
