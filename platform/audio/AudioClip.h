#pragma once
#include <atomic>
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
    // The same, decoded on a thread of its own: the clip is there at once (null only when the file
    // is missing) and has no samples until ready(); a voice asked to play it meanwhile starts it
    // when it is. A file that does not decode leaves it empty, with one log line. A 16-bit PCM file
    // is not decoded at all: it is read from its file when it goes to the device (or, long enough
    // to stream, the music, as it plays), and samples() stays empty.
    static std::shared_ptr<AudioClip> loadWavAhead(const std::string& path);
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return name_; }
    float lengthSeconds() const;
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    void waitReady() const;
    int sampleRate() const { return ready() ? sampleRate_ : 0; }
    int channels() const { return channels_; }
    size_t frames() const {
        if (!ready()) return 0;
        return streamFd_ >= 0 ? streamFrames_ : samples_.size() / static_cast<size_t>(channels_);
    }
    const std::vector<int16_t>& samples() const;

    unsigned alBuffer();  // 0 while no device is open or the upload failed

    // A clip this long (the music) is not uploaded whole: a voice hands it to the device a little
    // at a time, so its samples are held once, here, and never twice over in the device.
    static constexpr int kStreamSeconds = 4;
    bool streams() const { return ready() && sampleRate_ > 0 && frames() >= size_t{kStreamSeconds} * sampleRate_; }
    // Frames [from, from + count) as interleaved stereo into out (2 * count values); count is cut
    // at the clip's end. Returns the frames written.
    size_t stereoFrames(size_t from, size_t count, int16_t* out) const;

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    friend class AudioDevice;
    void releaseBuffer();
    void settle();  // main thread: reports a decoding that failed, once
    static void collectFinished();  // main thread: lets go of the decoders' references

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
    unsigned buffer_ = 0;
    uint64_t bufferGeneration_ = 0;
    bool uploadFailed_ = false;
    std::atomic<bool> ready_{true};
    bool settled_ = true;
    std::string loadError_;
    std::vector<int16_t> stereo_;  // a short mono clip decoded ahead, readied for its upload (then let go)
    // A clip read from its file as it plays: the open file and where its samples lie.
    int streamFd_ = -1;
    uint64_t streamOffset_ = 0;
    size_t streamFrames_ = 0;
    mutable bool readFailed_ = false;
};

}  // namespace engine
