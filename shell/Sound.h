#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// The template sound player: button clicks and a few effects, muted by "sound_enabled".
class Sound : public engine::Component {
    ENGINE_COMPONENT(Sound)
public:
    enum class Button { Default = 0 };
    enum class Others { Select = 0, OnBoard = 1, OnBottom = 2, Replay = 3, Complete = 4 };

    static engine::Ref<Sound> instance;
    engine::Ref<engine::AudioSource> audioSource, loopAudioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> buttonClips, otherClips;

    void onCreate() override { instance = this; }
    void onFirstFrame() override { UpdateSetting(); }

    void PlayButton(Button type = Button::Default);
    void Play(Others type, float volume);
    void Play(std::shared_ptr<engine::AudioClip> clip);
    void Play(engine::AudioSource* source);
    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    void SetEnabled(bool enabled);
    void UpdateSetting();
    // The default button sound, skipped when there is no player in the scene.
    static void Click();
};
