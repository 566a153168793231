#include "platform/audio/AudioDevice.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/audio/OpenAlLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/ZeroPages.h"

namespace engine {
namespace {
// Called only while a device is open (or being opened).
const OpenAlLibrary& al() { return OpenAlLibrary::calls(); }

struct State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    uint64_t generation = 0;
    float volume = 1.0f;
    int64_t nowMicros = 0;
    bool toldSilent = false;
    std::vector<std::string> playLog;
    std::vector<AudioClip*> clips;
    std::vector<AudioVoice*> voices;
};

// Never destroyed: voices and clips held in statics may unregister after the end of main.
State& state() {
    static State* s = new State();
    return *s;
}

void runSilent() {
    auto& s = state();
    if (!s.toldSilent) Log::warn("Audio: no output device, running silent");
    s.toldSilent = true;
}

// OpenAL Soft zeroes room for 256 voices (about 8.5 MB) in every new context, whatever its
// attributes ask; the game sounds a few dozen at most. The block is the heap's own mapping, and no
// voice uses it yet: its pages that still read as zero go back to the system.
ALCcontext* createContext(ALCdevice* device) {
    const auto before = ZeroPages::anonymous();
    const size_t mapped = mallinfo2().hblkhd;
    ALCcontext* context = al().createContext(device, nullptr);
    const size_t grown = mallinfo2().hblkhd - mapped;
    if (!context || grown < (1u << 20)) return context;
    const ZeroPages::Range block = ZeroPages::newBlock(before, grown);
    if (block.end > block.begin) ZeroPages::release(reinterpret_cast<void*>(block.begin), block.end - block.begin);
    return context;
}

template <typename T>
void erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

bool AudioDevice::open() {
    auto& s = state();
    if (s.context) return true;
    if (!OpenAlLibrary::load()) {
        runSilent();
        return false;
    }
    ALCdevice* device = al().openDevice(nullptr);
    if (!device) {
        OpenAlLibrary::unload();
        runSilent();
        return false;
    }
    ALCcontext* context = createContext(device);
    if (!context || al().makeContextCurrent(context) != ALC_TRUE) {
        if (context) al().destroyContext(context);
        al().closeDevice(device);
        OpenAlLibrary::unload();
        runSilent();
        return false;
    }
    s.device = device;
    s.context = context;
    ++s.generation;
    al().listenerf(AL_GAIN, s.volume);
    const ALCchar* name = al().getString(device, ALC_DEVICE_SPECIFIER);
    Log::info(std::string("Audio: output device ") + (name ? name : "(unnamed)"));
    return true;
}

void AudioDevice::close() {
    auto& s = state();
    if (!s.context) return;
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (AudioVoice* v : s.voices) v->dropSources();
    for (AudioClip* c : s.clips) c->releaseBuffer();
    al().makeContextCurrent(nullptr);
    al().destroyContext(s.context);
    al().closeDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
}

bool AudioDevice::isOpen() { return state().context != nullptr; }

void AudioDevice::setVolume(float volume) {
    auto& s = state();
    s.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (s.context) al().listenerf(AL_GAIN, s.volume);
}

float AudioDevice::volume() { return state().volume; }

void AudioDevice::advance(double seconds) {
    auto& s = state();
    AudioClip::collectFinished();
    for (size_t i = 0; i < s.clips.size(); ++i) s.clips[i]->settle();
    for (size_t i = 0; i < s.voices.size(); ++i) s.voices[i]->startWaiting();
    for (size_t i = 0; i < s.voices.size(); ++i) s.voices[i]->feedStream();
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    s.nowMicros += std::llround(seconds * 1e6);
    for (AudioVoice* v : s.voices) v->sweepOneShots();
}

int64_t AudioDevice::nowMicros() { return state().nowMicros; }

const std::vector<std::string>& AudioDevice::playLog() { return state().playLog; }
void AudioDevice::clearPlayLog() { state().playLog.clear(); }

uint64_t AudioDevice::generation() { return state().generation; }

void AudioDevice::logPlay(const std::string& clipName) {
    auto& log = state().playLog;
    constexpr size_t kMax = 10000;  // a long session must not grow without bound
    if (log.size() >= kMax) log.erase(log.begin(), log.begin() + kMax / 2);
    log.push_back(clipName);
}

void AudioDevice::add(AudioClip* clip) { state().clips.push_back(clip); }
void AudioDevice::remove(AudioClip* clip) { erase(state().clips, clip); }
void AudioDevice::add(AudioVoice* voice) { state().voices.push_back(voice); }
void AudioDevice::remove(AudioVoice* voice) { erase(state().voices, voice); }

}  // namespace engine
