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
    static bool once = [] {
        AudioDevice::open();
        World::get().addPhase(World::Phase::Late, [] { AudioDevice::advance(Time::unscaledDeltaTime()); });
        return true;
    }();
    (void)once;
}

std::shared_ptr<AudioClip> clip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto c = AudioClip::loadWav(Assets::path("sounds/" + name + ".wav"));
    if (!c) Log::warn("Audio: no clip named '" + name + "'");
    cache[name] = c;
    return c;
}
}  // namespace Audio

}  // namespace engine
