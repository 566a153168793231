#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A named piece of 16-bit PCM, mono or stereo (interleaved). It goes to an OpenAL buffer the first
// time a voice plays it on an open device.
class AudioClip {
public:
    static std::shared_ptr<AudioClip> loadWav(const std::string& path);  // named after the file stem
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return name_; }
    float lengthSeconds() const;
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    const std::vector<int16_t>& samples() const { return samples_; }

    unsigned alBuffer();  // 0 while no device is open or the upload failed

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    friend class AudioDevice;
    void releaseBuffer();

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
    unsigned buffer_ = 0;
    uint64_t bufferGeneration_ = 0;
    bool uploadFailed_ = false;
};

}  // namespace engine
