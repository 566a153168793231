#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// One playable voice: a main clip with volume, pitch, loop and mute, plus a few extra sources for
// overlapping one-shots. On an open device it drives OpenAL sources; without one it keeps the same
// state and times plays by AudioDevice's clock.
class AudioVoice {
public:
    static constexpr int kOneShotSources = 4;  // when all are busy the oldest one-shot is cut
    // A main clip long enough to stream (AudioClip::streams) goes to the device in this many
    // buffers of kStreamFrames each, refilled every frame: 1.5 s ahead at 22 kHz.
    static constexpr int kStreamBuffers = 4;
    static constexpr size_t kStreamFrames = 8192;

    AudioVoice();
    explicit AudioVoice(std::shared_ptr<AudioClip> clip);
    AudioVoice(const AudioVoice& other);  // same clip and settings, nothing playing
    AudioVoice& operator=(const AudioVoice&) = delete;
    ~AudioVoice();

    void setClip(std::shared_ptr<AudioClip> clip);  // stops the main clip
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setVolume(float volume);  // 0..1, applies to playing one-shots too
    float volume() const { return volume_; }
    void setPitch(float pitch);  // speed factor, 0.01..16
    float pitch() const { return pitch_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setMute(bool mute);  // silent but still playing
    bool mute() const { return mute_; }

    void play();  // the main clip from its start, also when it is already playing
    void stop();  // main clip and one-shots
    void pause();
    void resume();
    bool isPlaying() const;  // the main clip or any one-shot is sounding (a paused voice is not)
    bool isPaused() const { return main_.paused; }
    float time() const;  // position in the main clip, seconds

    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    std::vector<std::string> oneShotsPlaying() const;  // oldest first

private:
    friend class AudioDevice;
    struct Play {
        std::shared_ptr<AudioClip> clip;
        unsigned source = 0;
        uint64_t sourceGeneration = 0;
        int64_t startMicros = 0;  // clock time of position 0, shifted by pauses and pitch changes
        int64_t pausedAtMicros = 0;
        uint64_t order = 0;  // start order of one-shots
        float gainScale = 1.0f;
        bool active = false;
        bool paused = false;
        bool waiting = false;  // its clip is still being decoded: it starts when it is ready
        // Streamed (the main play only): the device's buffers, the clip frame queued next, the
        // clip frame at the head of the queue, and what each queued buffer holds.
        bool streaming = false;
        unsigned streamBuffers[kStreamBuffers] = {};
        uint64_t streamGeneration = 0;
        size_t streamNext = 0, streamHead = 0;
        size_t streamFrames[kStreamBuffers] = {};
        int streamQueued = 0;
    };

    bool hasSource(const Play& p) const;
    bool ensureSource(Play& p);
    void startPlay(Play& p, const std::shared_ptr<AudioClip>& clip, bool looping);
    void endPlay(Play& p);
    bool sounding(const Play& p, bool looping) const;
    double elapsedSeconds(const Play& p) const;
    void applyGain(Play& p);
    void sweepOneShots();
    void startWaiting();  // plays whose clips have become ready
    void dropSources();  // the device is closing or the voice is going
    bool startStream(Play& p);
    bool queueChunk(Play& p, int buffer);
    void feedStream();  // every frame: refills what the device has played

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    Play main_;
    Play oneShots_[kOneShotSources];
    uint64_t oneShotCount_ = 0;
};

}  // namespace engine
