/*
 * Keeps a 16-bit sound in memory or behind an open file, and gives it to OpenAL as one stereo
 * buffer or as stereo frames on request. A WAV is decoded on the calling thread or queued for one
 * background thread, which fills in the clip and then sets ready_. Until that flag is seen,
 * frames(), samples() and sampleRate() report nothing, because the fields may still be changing.
 * The background thread leaves its reference in finished(), and the main thread drops it through
 * collectFinished(). A buffer belongs to one opening of the device, told apart by its generation
 * number.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <filesystem>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/OpenAlLibrary.h"
#include "platform/audio/WavLayout.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
// Called only while a device is open.
const OpenAlLibrary& al() { return OpenAlLibrary::calls(); }
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    // AudioDevice keeps this raw pointer so that close() can release the clip's buffer. Its list
    // has no lock, so clips must be created and destroyed on one thread.
    AudioDevice::add(this);
}

AudioClip::~AudioClip() {
    releaseBuffer();
    if (streamFd_ >= 0) close(streamFd_);
    AudioDevice::remove(this);
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples) {
    const char* problem = nullptr;
    // The channel test comes before the remainder below, so the division there is never by zero.
    if (sampleRate < 1000 || sampleRate > 384000) problem = "sample rate out of range";
    else if (channels != 1 && channels != 2) problem = "only mono or stereo";
    else if (samples.empty()) problem = "no samples";
    else if (samples.size() % static_cast<size_t>(channels) != 0) problem = "a partial frame";
    if (problem) {
        Log::warn("Audio: clip \"" + name + "\" refused: " + problem);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

namespace {
// Never freed: a decoding may end after the end of main.
std::mutex& finishedMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<std::shared_ptr<AudioClip>>& finished() {
    static auto* v = new std::vector<std::shared_ptr<AudioClip>>;
    return *v;
}

// A flat sound: both speakers carry the clip at its own level. OpenAL would pan a mono buffer to
// the centre, about 0.6 of its level on each of two speakers.
std::vector<int16_t> bothSpeakers(const std::vector<int16_t>& mono) {
    std::vector<int16_t> both(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) both[2 * i] = both[2 * i + 1] = mono[i];
    return both;
}

// One decoding thread for the run, well below the frame's thread: on one core the frames come first
// and the decoding fills the time between them.
std::deque<std::function<void()>>& decodeQueue() {
    static auto* q = new std::deque<std::function<void()>>;
    return *q;
}
std::condition_variable& decodeWake() {
    static auto* cv = new std::condition_variable;
    return *cv;
}
void startDecoder() {  // finishedMutex() held
    static bool started = false;
    // On the first call no thread is waiting yet and this wakes nobody; the new thread still finds
    // the job, because its wait checks the queue before sleeping.
    decodeWake().notify_one();
    if (started) return;
    started = true;
    std::thread([] {
        // Linux keeps a nice value for each thread, so passing the thread id lowers this one
        // alone; 19 is the lowest priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        std::unique_lock lock(finishedMutex());
        for (;;) {
            decodeWake().wait(lock, [] { return !decodeQueue().empty(); });
            auto job = std::move(decodeQueue().front());
            decodeQueue().pop_front();
            // The job locks the same mutex to hand over its clip, so running it with the lock held
            // would deadlock. It would also stall loadWavAhead() for a whole decoding.
            lock.unlock();
            job();
            // Destroys the closure and what it captured before the lock is taken again.
            job = nullptr;
            lock.lock();
        }
    }).detach();
}

struct Decoded {
    int sampleRate = 0, channels = 1;
    std::vector<int16_t> samples;
    std::string error;  // empty when it decoded
};

// 16-bit PCM, mono or stereo, from a WAV file, with no log lines (it may run off the main thread).
Decoded decodeWav(const std::string& path) {
    Decoded d;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        d.error = "cannot read sound file " + path + ": " + SDL_GetError();
        return d;
    }
    SDL_AudioSpec fmt{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw itself, on failure as well, so no path here closes it.
    if (!SDL_LoadWAV_RW(rw, 1, &fmt, &data, &length)) {
        d.error = path + " is not a usable WAV file: " + SDL_GetError();
        return d;
    }
    const int outChannels = fmt.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt{};
    // The rate is the same on both sides, so only sample format and channel count change. SDL
    // returns a negative value on failure, 0 when the data already fits and 1 when it must be
    // converted.
    int built = SDL_BuildAudioCVT(&cvt, fmt.format, fmt.channels, fmt.freq, AUDIO_S16SYS,
                                  static_cast<Uint8>(outChannels), fmt.freq);
    if (built < 0) {
        d.error = path + " has a sample format that cannot be converted: " + SDL_GetError();
        SDL_FreeWAV(data);
        return d;
    }
    size_t outBytes = length;
    std::vector<Uint8> bytes;
    const Uint8* pcm = data;
    if (built == 1) {
        bytes.assign(data, data + length);
        // SDL converts in place, so the buffer needs room for the largest stage, len_mult times
        // the input. The result may be shorter: len_cvt holds its size, 2000 for 1000 bytes of
        // 8-bit mono.
        bytes.resize(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) {
            d.error = path + " could not be converted: " + SDL_GetError();
            SDL_FreeWAV(data);
            return d;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
        pcm = bytes.data();
    }
    // Straight into the samples: no zeroed buffer in between.
    const size_t count = outBytes / sizeof(int16_t);
    d.samples.reserve(count);
    const auto* first = reinterpret_cast<const int16_t*>(pcm);
    if (reinterpret_cast<uintptr_t>(pcm) % alignof(int16_t) == 0) {
        d.samples.assign(first, first + count);
    } else {
        d.samples.resize(count);
        std::memcpy(d.samples.data(), pcm, count * sizeof(int16_t));
    }
    SDL_FreeWAV(data);
    // Cuts a trailing partial frame, which fromSamples() would refuse: 5 stereo samples become 4.
    d.samples.resize(d.samples.size() - d.samples.size() % static_cast<size_t>(outChannels));
    if (d.samples.empty()) d.error = path + " holds no samples";
    d.sampleRate = fmt.freq;
    d.channels = outChannels;
    return d;
}
// The file of a 16-bit PCM clip, open, with where its samples lie; nothing for another encoding
// (those are decoded whole).
struct OnFile {
    int fd = -1;
    WavLayout layout;
};
std::optional<OnFile> openPcm(const std::string& path) {
    // WAV samples are little-endian and this path reads them raw, so a big-endian machine has to
    // decode through SDL instead.
    if constexpr (std::endian::native != std::endian::little) return std::nullopt;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    uint8_t header[4096];
    const ssize_t n = fstat(fd, &st) == 0 ? pread(fd, header, sizeof header, 0) : -1;
    std::optional<WavLayout> w;
    if (n > 0) w = readWavLayout(header, static_cast<size_t>(n), static_cast<uint64_t>(st.st_size));
    if (!w) {
        close(fd);
        return std::nullopt;
    }
    return OnFile{fd, *w};
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    Decoded d = decodeWav(path);
    if (!d.error.empty()) {
        Log::warn("Audio: " + d.error);
        return nullptr;
    }
    return fromSamples(std::filesystem::path(path).stem().string(), d.sampleRate, d.channels, std::move(d.samples));
}

std::shared_ptr<AudioClip> AudioClip::loadWavAhead(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::warn("Audio: cannot read sound file " + path);
        return nullptr;
    }
    // The rate and channel count are placeholders until the decoding ends. After a failed one they
    // stay, and frames() divides the empty samples_ by 1 and gives 0.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::filesystem::path(path).stem().string(), 0, 1, {}));
    clip->ready_ = false;
    clip->settled_ = false;
    const bool forDevice = AudioDevice::isOpen();
    std::lock_guard lock(finishedMutex());
    decodeQueue().push_back([clip, path, forDevice]() mutable {
        if (std::optional<OnFile> f = openPcm(path)) {
            clip->sampleRate_ = f->layout.sampleRate;
            clip->channels_ = f->layout.channels;
            clip->streamFd_ = f->fd;
            clip->streamOffset_ = f->layout.dataOffset;
            clip->streamFrames_ = static_cast<size_t>(f->layout.frames);
            // Pairs with the acquire load in ready(): whoever sees true also sees the fields
            // written above. Any new field the worker sets must be written before this store.
            clip->ready_.store(true, std::memory_order_release);
            std::lock_guard done(finishedMutex());
            finished().push_back(std::move(clip));
            return;
        }
        Decoded d = decodeWav(path);
        const char* problem = nullptr;
        // The samples go straight into the clip without passing fromSamples(), so its rate limits
        // are applied again here.
        if (d.error.empty() && (d.sampleRate < 1000 || d.sampleRate > 384000)) problem = "sample rate out of range";
        if (problem) d.error = "clip \"" + clip->name_ + "\" refused: " + problem;
        if (d.error.empty()) {
            clip->sampleRate_ = d.sampleRate;
            clip->channels_ = d.channels;
            clip->samples_ = std::move(d.samples);
            // A longer one is readied for its upload here too, so the frame that first plays it
            // only hands it over (one long enough to be streamed never is uploaded whole).
            const size_t streamed = size_t{kStreamSeconds} * static_cast<size_t>(clip->sampleRate_);
            // For mono, samples equal frames. At 44100 Hz the clip is spread here when it has more
            // than 131072 samples and fewer than 176400, about 3 to 4 seconds; a shorter one is
            // spread in alBuffer().
            if (forDevice && clip->channels_ == 1 && clip->samples_.size() > (256u << 10) / sizeof(int16_t) &&
                clip->samples_.size() < streamed)
                clip->stereo_ = bothSpeakers(clip->samples_);
        } else {
            clip->loadError_ = std::move(d.error);
        }
        clip->ready_.store(true, std::memory_order_release);
        // The last reference may be this one: the main thread lets go of it (clips are listed there).
        std::lock_guard done(finishedMutex());
        finished().push_back(std::move(clip));
    });
    startDecoder();
    return clip;
}

void AudioClip::collectFinished() {
    // Declared outside the locked block, so the references are dropped after the mutex is free,
    // and a clip whose last reference this was is destroyed on the calling thread.
    std::vector<std::shared_ptr<AudioClip>> done;
    {
        std::lock_guard lock(finishedMutex());
        done.swap(finished());
    }
}

// Ends after a failed decoding too, since the worker sets ready_ either way.
void AudioClip::waitReady() const {
    while (!ready()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

const std::vector<int16_t>& AudioClip::samples() const {
    static const std::vector<int16_t> none;
    return ready() ? samples_ : none;
}

void AudioClip::settle() {
    if (settled_ || !ready()) return;
    settled_ = true;
    if (!loadError_.empty()) Log::warn("Audio: " + loadError_);
}

float AudioClip::lengthSeconds() const {
    if (!ready() || sampleRate_ <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(frames()) / sampleRate_);
}

unsigned AudioClip::alBuffer() {
    if (!AudioDevice::isOpen() || frames() == 0) return 0;
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::generation()) return buffer_;
    // A failed upload is not tried again, nor logged again, until the device is reopened or
    // releaseBuffer() clears the flag.
    if (uploadFailed_ && bufferGeneration_ == AudioDevice::generation()) return 0;
    // A name left from an earlier generation went with its context, so it is forgotten here and
    // not deleted.
    buffer_ = 0;
    bufferGeneration_ = AudioDevice::generation();
    // Clears an error left by earlier calls, which the check after genBuffers would otherwise take
    // for its own.
    al().getError();
    ALuint buffer = 0;
    al().genBuffers(1, &buffer);
    if (al().getError() == AL_NO_ERROR) {
        if (streamFd_ >= 0) {  // read from its file (a clip long enough to stream is streamed by its voices)
            std::vector<int16_t> both(streamFrames_ * 2);
            both.resize(stereoFrames(0, streamFrames_, both.data()) * 2);
            al().bufferData(buffer, AL_FORMAT_STEREO16, both.data(), static_cast<ALsizei>(both.size() * sizeof(int16_t)),
                         sampleRate_);
        } else if (channels_ == 1) {
            std::vector<int16_t> both = stereo_.empty() ? bothSpeakers(samples_) : std::move(stereo_);
            // The prepared copy serves one upload. Once it is empty, an upload after the device is
            // reopened builds the stereo data from samples_ again.
            stereo_ = {};
            al().bufferData(buffer, AL_FORMAT_STEREO16, both.data(), static_cast<ALsizei>(both.size() * sizeof(int16_t)),
                         sampleRate_);
        } else {
            al().bufferData(buffer, AL_FORMAT_STEREO16, samples_.data(),
                         static_cast<ALsizei>(samples_.size() * sizeof(int16_t)), sampleRate_);
        }
        if (al().getError() == AL_NO_ERROR) {
            buffer_ = buffer;
            uploadFailed_ = false;
            return buffer_;
        }
        al().deleteBuffers(1, &buffer);
    }
    uploadFailed_ = true;
    Log::warn("Audio: clip \"" + name_ + "\" could not be uploaded to the device");
    return 0;
}

size_t AudioClip::stereoFrames(size_t from, size_t count, int16_t* out) const {
    const size_t total = frames();
    if (from >= total) return 0;
    count = std::min(count, total - from);
    if (streamFd_ >= 0) {
        // Straight into out, then a mono clip spread over both speakers from the back.
        const size_t frameBytes = static_cast<size_t>(channels_) * sizeof(int16_t);
        // pread takes its own offset and leaves the file position alone, so voices at different
        // places in the clip can share one descriptor.
        const ssize_t got = pread(streamFd_, out, count * frameBytes, static_cast<off_t>(streamOffset_ + from * frameBytes));
        const size_t n = got > 0 ? static_cast<size_t>(got) / frameBytes : 0;
        if (n < count && !readFailed_) {
            readFailed_ = true;
            Log::warn("Audio: clip \"" + name_ + "\" could not be read from its file; it plays cut short");
        }
        // The mono samples sit in the first n places of out, which must hold 2 * count values.
        // Going backwards, frame 2 fills places 4 and 5, then frame 1 fills 2 and 3; going
        // forwards, frame 0 would overwrite sample 1 before it was read.
        if (channels_ == 1)
            for (size_t i = n; i-- > 0;) out[2 * i] = out[2 * i + 1] = out[i];
        return n;
    }
    const int16_t* in = samples_.data() + from * static_cast<size_t>(channels_);
    if (channels_ == 2) {
        std::memcpy(out, in, count * 2 * sizeof(int16_t));
    } else {
        for (size_t i = 0; i < count; ++i) out[2 * i] = out[2 * i + 1] = in[i];
    }
    return count;
}

void AudioClip::releaseBuffer() {
    // AudioDevice::close() calls this while its context is still set, so the buffer is really
    // deleted then. With the device closed or reopened since, only the fields are reset.
    if (buffer_ != 0 && AudioDevice::isOpen() && bufferGeneration_ == AudioDevice::generation()) {
        ALuint b = buffer_;
        al().deleteBuffers(1, &b);
    }
    buffer_ = 0;
    uploadFailed_ = false;
}

}  // namespace engine

