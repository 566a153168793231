/*
 * Puts a voice on a scene object and hands out sound clips by name. Plays asked for by script pass
 * only while the component is active and enabled, then go to the voice, which does the actual
 * work. The clip functions share one cache for the life of the process.
 */
#include "platform/audio/AudioSource.h"

#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    voice_.play();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    voice_.playOneShot(std::move(c), volumeScale);
}

void AudioSource::onEnable() {
    if (playOnAwake && voice_.clip()) voice_.play();
}

namespace Audio {
void init() {
    // The static's initialiser runs once, so repeated calls neither reopen the device nor hook the
    // frame twice.
    static bool once = [] {
        AudioDevice::open();
        World::get().addPhase(World::Phase::Late, [] { AudioDevice::advance(Time::unscaledDeltaTime()); });
        return true;
    }();
    (void)once;
}

namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& clips() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}
std::shared_ptr<AudioClip> load(const std::string& name, bool ahead) {
    auto it = clips().find(name);
    if (it != clips().end()) {
        // An entry cached by clipAhead() may still be decoding, so a plain clip() waits for it
        // here.
        if (!ahead && it->second) it->second->waitReady();
        return it->second;
    }
    const std::string path = Assets::path("sounds/" + name + ".wav");
    auto c = ahead ? AudioClip::loadWavAhead(path) : AudioClip::loadWav(path);
    if (!c) Log::warn("Audio: no clip named '" + name + "'");
    // A failed load is cached as null too, so a missing name is tried and warned about only once.
    clips()[name] = c;
    return c;
}
}  // namespace

std::shared_ptr<AudioClip> clip(const std::string& name) { return load(name, false); }
std::shared_ptr<AudioClip> clipAhead(const std::string& name) { return load(name, true); }
}  // namespace Audio

}  // namespace engine
