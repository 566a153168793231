#pragma once
#include <memory>

#include "platform/audio/AudioVoice.h"
#include "platform/core/Component.h"

namespace engine {

// A sound on a scene object: one clip with volume, pitch, loop and mute, plus overlapping one-shots.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    bool playOnAwake = false;

    void setClip(std::shared_ptr<AudioClip> c) { voice_.setClip(std::move(c)); }
    const std::shared_ptr<AudioClip>& clip() const { return voice_.clip(); }
    void setVolume(float v) { voice_.setVolume(v); }
    float volume() const { return voice_.volume(); }
    void setPitch(float p) { voice_.setPitch(p); }
    float pitch() const { return voice_.pitch(); }
    void setLoop(bool l) { voice_.setLoop(l); }
    bool loop() const { return voice_.loop(); }
    void setMute(bool m) { voice_.setMute(m); }
    bool mute() const { return voice_.mute(); }

    void play();  // from the start, also when already playing
    void stop() { voice_.stop(); }
    void pause() { voice_.pause(); }
    void playOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1.0f);
    bool isPlaying() const { return voice_.isPlaying(); }

    void onEnable() override;
    void onDisable() override { voice_.stop(); }

private:
    AudioVoice voice_;
};

// Loads clips by name from assets/sounds (cached), and keeps the audio clock moving each frame.
namespace Audio {
void init();  // opens the device (silent with one log line when none) and hooks the frame
std::shared_ptr<AudioClip> clip(const std::string& name);  // "pop0" → assets/sounds/pop0.wav
// The same, decoded on a thread (see AudioClip::loadWavAhead); clip() of it later waits for it.
std::shared_ptr<AudioClip> clipAhead(const std::string& name);
}  // namespace Audio

}  // namespace engine
