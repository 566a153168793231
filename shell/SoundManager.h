#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// One named sound of the trading mode.
struct Sounds {
    std::string name;
    float volume = 1.0f;
    std::shared_ptr<engine::AudioClip> clip;
    float pitch = 1.0f;
    engine::Ref<engine::AudioSource> audio;  // made at start
};

// Plays the trading mode's sounds by name.
class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    static engine::Ref<SoundManager> instance;
    std::vector<Sounds> sounds;

    void onCreate() override;
    void Play(const std::string& name);
};
