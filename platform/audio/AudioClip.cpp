#include "platform/audio/AudioClip.h"

#include <AL/al.h>
#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    AudioDevice::add(this);
}

AudioClip::~AudioClip() {
    releaseBuffer();
    AudioDevice::remove(this);
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples) {
    const char* problem = nullptr;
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

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        Log::warn("Audio: cannot read sound file " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec fmt{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &fmt, &data, &length)) {
        Log::warn("Audio: " + path + " is not a usable WAV file: " + SDL_GetError());
        return nullptr;
    }
    const int outChannels = fmt.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt{};
    int built = SDL_BuildAudioCVT(&cvt, fmt.format, fmt.channels, fmt.freq, AUDIO_S16SYS,
                                  static_cast<Uint8>(outChannels), fmt.freq);
    if (built < 0) {
        Log::warn("Audio: " + path + " has a sample format that cannot be converted: " + SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    std::vector<Uint8> bytes(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(bytes.data(), data, length);
    SDL_FreeWAV(data);
    size_t outBytes = length;
    if (built == 1) {
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::warn("Audio: " + path + " could not be converted: " + SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    std::vector<int16_t> samples(outBytes / sizeof(int16_t));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(outChannels));
    std::string name = std::filesystem::path(path).stem().string();
    if (samples.empty()) {
        Log::warn("Audio: " + path + " holds no samples");
        return nullptr;
    }
    return fromSamples(std::move(name), fmt.freq, outChannels, std::move(samples));
}

float AudioClip::lengthSeconds() const {
    return static_cast<float>(static_cast<double>(frames()) / sampleRate_);
}

unsigned AudioClip::alBuffer() {
    if (!AudioDevice::isOpen()) return 0;
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::generation()) return buffer_;
    if (uploadFailed_ && bufferGeneration_ == AudioDevice::generation()) return 0;
    buffer_ = 0;
    bufferGeneration_ = AudioDevice::generation();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
        if (channels_ == 1) {
            // A flat sound: both speakers carry the clip at its own level. OpenAL would pan a
            // mono buffer to the centre, about 0.6 of its level on each of two speakers.
            std::vector<int16_t> both(samples_.size() * 2);
            for (size_t i = 0; i < samples_.size(); ++i) both[2 * i] = both[2 * i + 1] = samples_[i];
            alBufferData(buffer, AL_FORMAT_STEREO16, both.data(), static_cast<ALsizei>(both.size() * sizeof(int16_t)),
                         sampleRate_);
        } else {
            alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(),
                         static_cast<ALsizei>(samples_.size() * sizeof(int16_t)), sampleRate_);
        }
        if (alGetError() == AL_NO_ERROR) {
            buffer_ = buffer;
            uploadFailed_ = false;
            return buffer_;
        }
        alDeleteBuffers(1, &buffer);
    }
    uploadFailed_ = true;
    Log::warn("Audio: clip \"" + name_ + "\" could not be uploaded to the device");
    return 0;
}

void AudioClip::releaseBuffer() {
    if (buffer_ != 0 && AudioDevice::isOpen() && bufferGeneration_ == AudioDevice::generation()) {
        ALuint b = buffer_;
        alDeleteBuffers(1, &b);
    }
    buffer_ = 0;
    uploadFailed_ = false;
}

}  // namespace engine

