/*
 * Declares the component that holds the audio sources and stores the sound setting.
 */
#pragma once
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// Holder of the pop-it puzzle's sound sources.
class PP_SoundHandler : public engine::Component {
    ENGINE_COMPONENT(PP_SoundHandler)
public:
    static engine::Ref<PP_SoundHandler> instance;
    engine::Ref<engine::AudioSource> TaskSound, PlacementSound, PopItSound, LevelCompleteSound, source;
    // A clip, not a source: it differs from PopItSound above only in case.
    std::shared_ptr<engine::AudioClip> popitSound;

    void onCreate() override;
    void onFirstFrame() override;
    void mainMenuSoundSet(int num);
};
