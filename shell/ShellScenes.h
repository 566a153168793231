#pragma once
#include <functional>

// Puts the shell's scenes in the build list: the opening scene, home, the mode selection and the
// rooms of the modes.
namespace engine {
class SceneObject;
}

namespace ShellScenes {
void Register();
// What the ads code adds to the shell's screens (the shell does not know the ads code): the
// advertising set-up object of the opening scene (inactive until the bar is full), and the home
// scene's extras (consent panel in front of `content`, cross-promotion button).
struct Extras {
    std::function<void(engine::SceneObject* adsSetup)> opening;
    std::function<void(engine::SceneObject* canvas, engine::SceneObject* content)> home;
};
void SetExtras(Extras extras);
// Building blocks other modes reuse.
// Starts painting every picture the shell shows (and the shared buttons' icons) on the picture
// thread; the opening scene calls it first.
void BakeAhead();
void BuildOpening();
void BuildHome();
void BuildModeSelection();
}  // namespace ShellScenes
