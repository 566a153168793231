#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// The menu music: one looping source that plays in the menus; its on/off state is "Sound".
// The player's music button mutes it on top of that ("music_enabled", secure, default on).
class SoundHandler : public engine::Component {
    ENGINE_COMPONENT(SoundHandler)
public:
    static engine::Ref<SoundHandler> instance;
    engine::Ref<engine::AudioSource> mainMenuSound;

    void onCreate() override;
    void onFirstFrame() override;
    void mainMenuSoundSet(int num);
    // The scene rule of menus (wanted 1) and play scenes (wanted 0): switch only when it differs.
    static void sceneWants(int wanted);
    static bool MusicEnabled();
    static void SetMusicEnabled(bool enabled);  // stores it and mutes or unmutes the music at once
};
