#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

// The level scene's controls and effects around the board: the hint button with its count, the
// pause button, the pointing hand, the next button that grows in after completion, the confetti
// and the pop sound; and the level's dialogs.
namespace LevelDecor {
struct Parts {
    engine::SceneObject* hand = nullptr;
    engine::SceneObject* nextBtn = nullptr;
    engine::SceneObject* completeParticles = nullptr;
    engine::AudioSource* popItSound = nullptr;
};
// `hints` is the board's hint layer: it pulses.
Parts Build(engine::SceneObject* canvas, engine::SceneObject* hints);
// The complete and gift dialogs, and the pause dialog's replay; after SceneKit::dialogs.
void AddDialogs();
}  // namespace LevelDecor
