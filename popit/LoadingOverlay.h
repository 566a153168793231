#pragma once
#include <string>

#include "platform/core/SceneObject.h"

// The loading screen both pop-it scenes open a board through: a full-screen card over everything
// with the bar of `Loading`, switched off until shown.
namespace LoadingOverlay {
// gamePlay (the board scene's overlay) when fidgetsParent is given: it hides the boards first.
engine::SceneObject* make(const std::string& name, const std::string& sceneName, engine::SceneObject* fidgetsParent);
// The same card as it ends, full, shown from the start and loading nothing.
engine::SceneObject* still(const std::string& name);
}
