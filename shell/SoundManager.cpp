/*
 * Gives each configured sound its own audio source on this object at creation, then plays them by
 * name. Play takes the first entry with a matching name and ignores an unknown name.
 */
#include "shell/SoundManager.h"

#include "shell/PersistentSingleton.h"


engine::Ref<SoundManager> SoundManager::instance;

void SoundManager::onCreate() {
    if (!claimPersistentInstance(instance, this)) return;
    for (auto& s : sounds) {
        auto* src = object().addComponent<engine::AudioSource>();
        src->setClip(s.clip);
        src->playOnAwake = false;
        src->setVolume(s.volume);
        src->setPitch(s.pitch);
        s.audio = src;
    }
}

void SoundManager::Play(const std::string& name) {
    for (auto& s : sounds)
        if (s.name == name) {
            if (s.audio) s.audio->play();  // a running play restarts
            return;
        }
}
