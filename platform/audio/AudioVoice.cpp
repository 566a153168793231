/*
 * Runs a main clip and a few one-shots, each held in a Play record. A start goes through
 * startPlay(), which stamps the clock, gets an OpenAL source and then attaches either one whole
 * buffer or a queue of stream chunks. From then on hasSource() decides at each step whether the
 * device or the clock answers for that play, so state and timing carry on without a device.
 * Streams also need feedStream() called regularly, and clips still decoding need startWaiting().
 */
#include "platform/audio/AudioVoice.h"


#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/OpenAlLibrary.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
// Called only while a device is open (hasSource, ensureSource).
const OpenAlLibrary& al() { return OpenAlLibrary::calls(); }
}  // namespace

// The device keeps this address until the destructor removes it, so a voice must not be moved in
// memory.
AudioVoice::AudioVoice() { AudioDevice::add(this); }

AudioVoice::AudioVoice(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) { AudioDevice::add(this); }

// The Play records are left at their defaults, so two voices never own the same source.
AudioVoice::AudioVoice(const AudioVoice& other)
    : clip_(other.clip_), volume_(other.volume_), pitch_(other.pitch_), loop_(other.loop_), mute_(other.mute_) {
    AudioDevice::add(this);
}

AudioVoice::~AudioVoice() {
    dropSources();
    AudioDevice::remove(this);
}

// A source id means something only to the device that made it. One made in generation 1 is ignored
// in generation 2, even if the number is in use again.
bool AudioVoice::hasSource(const Play& p) const {
    return p.source != 0 && p.sourceGeneration == AudioDevice::generation() && AudioDevice::isOpen();
}

bool AudioVoice::ensureSource(Play& p) {
    if (hasSource(p)) return true;
    p.source = 0;
    if (!AudioDevice::isOpen()) return false;
    // Clears any earlier error, so that the check below sees only what genSources did.
    al().getError();
    ALuint source = 0;
    al().genSources(1, &source);
    if (al().getError() != AL_NO_ERROR) {
        Log::warn("Audio: out of sources, a voice plays silent");
        return false;
    }
    // Flat 2D sound: the source rides on the listener, no distance fading.
    al().sourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    al().source3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    al().sourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    p.source = source;
    p.sourceGeneration = AudioDevice::generation();
    return true;
}

// The play is marked active and stamped before the device is touched. If no source can be had it
// stays active, and sounding() and time() follow the clock instead.
void AudioVoice::startPlay(Play& p, const std::shared_ptr<AudioClip>& clip, bool looping) {
    p.clip = clip;
    p.active = true;
    p.paused = false;
    p.startMicros = AudioDevice::nowMicros();
    p.waiting = !clip->ready();
    if (p.waiting) return;
    if (!ensureSource(p)) return;
    // OpenAL refuses a new buffer on a playing or paused source. Setting buffer 0 also empties a
    // stream queue, so the same source can switch between a whole buffer and a stream.
    al().sourceStop(p.source);
    al().sourcei(p.source, AL_BUFFER, 0);
    p.streaming = false;
    p.streamQueued = 0;
    // Only the main play has its stream refilled by feedStream(), so one-shots take the whole
    // buffer, however long the clip.
    if (&p == &main_ && clip->streams()) {
        if (!startStream(p)) return;
    } else {
        ALuint buffer = clip->alBuffer();
        if (buffer == 0) return;
        al().sourcei(p.source, AL_BUFFER, static_cast<ALint>(buffer));
        al().sourcei(p.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    }
    al().sourcef(p.source, AL_PITCH, pitch_);
    applyGain(p);
    al().sourcePlay(p.source);
}

// Fills the queue from frame 0. The buffers are made once per device generation and reused by
// later plays; false means that nothing was queued.
bool AudioVoice::startStream(Play& p) {
    if (p.streamGeneration != AudioDevice::generation() || p.streamBuffers[0] == 0) {
        al().getError();
        ALuint made[kStreamBuffers] = {};
        al().genBuffers(kStreamBuffers, made);
        if (al().getError() != AL_NO_ERROR) {
            Log::warn("Audio: no buffers to stream \"" + p.clip->name() + "\"; it plays silent");
            return false;
        }
        for (int i = 0; i < kStreamBuffers; ++i) p.streamBuffers[i] = made[i];
        p.streamGeneration = AudioDevice::generation();
    }
    al().sourcei(p.source, AL_LOOPING, AL_FALSE);  // the stream loops by refilling from the start
    p.streaming = true;
    p.streamNext = p.streamHead = 0;
    p.streamQueued = 0;
    for (int i = 0; i < kStreamBuffers; ++i)
        if (!queueChunk(p, i)) break;
    return p.streamQueued > 0;
}

// Fills one buffer with the next frames and queues it; false at the end of a clip that does not
// loop. With 20000 frames the chunks are 8192, 8192 and 3616; the fourth call then refuses, or
// starts again at 0 when looping.
bool AudioVoice::queueChunk(Play& p, int buffer) {
    const size_t total = p.clip->frames();
    if (p.streamNext >= total) {
        if (!loop_ || total == 0) return false;
        p.streamNext = 0;
    }
    // The frame's own thread only: one chunk's scratch, kept.
    static std::vector<int16_t> chunk(kStreamFrames * 2);
    const size_t n = p.clip->stereoFrames(p.streamNext, kStreamFrames, chunk.data());
    if (n == 0) return false;
    ALuint b = p.streamBuffers[buffer];
    // OpenAL copies the samples, so the scratch can be reused at once. A full chunk is 8192 * 2 *
    // 2 = 32768 bytes.
    al().bufferData(b, AL_FORMAT_STEREO16, chunk.data(), static_cast<ALsizei>(n * 2 * sizeof(int16_t)),
                 p.clip->sampleRate());
    al().sourceQueueBuffers(p.source, 1, &b);
    // The last chunk can be short, so its real length is kept for moving streamHead later.
    p.streamFrames[buffer] = n;
    p.streamNext += n;
    ++p.streamQueued;
    return true;
}

void AudioVoice::feedStream() {
    Play& p = main_;
    if (!p.streaming || !p.active || p.waiting || !p.clip || !hasSource(p)) return;
    ALint done = 0;
    al().getSourcei(p.source, AL_BUFFERS_PROCESSED, &done);
    const size_t total = p.clip->frames();
    // Processed buffers come off oldest first; each moves the head past its frames and is refilled
    // at the back of the queue.
    for (; done > 0; --done) {
        ALuint b = 0;
        al().sourceUnqueueBuffers(p.source, 1, &b);
        int i = 0;
        while (i < kStreamBuffers && p.streamBuffers[i] != b) ++i;
        if (i == kStreamBuffers) break;
        --p.streamQueued;
        p.streamHead += p.streamFrames[i];
        // After the last chunk of a 20000-frame clip the head is 16384 + 3616 = 20000, which wraps
        // to 0.
        if (p.streamHead >= total) p.streamHead -= total;
        queueChunk(p, i);
    }
    // A frame held up past what was queued lets the source run dry: it goes on where it was.
    ALint state = AL_STOPPED;
    al().getSourcei(p.source, AL_SOURCE_STATE, &state);
    if (!p.paused && p.streamQueued > 0 && state != AL_PLAYING) al().sourcePlay(p.source);
}

// Stops the play but keeps its source for the next one. The buffer is detached before the clip is
// let go, because OpenAL will not delete a buffer that a source still holds.
void AudioVoice::endPlay(Play& p) {
    if (hasSource(p)) {
        al().sourceStop(p.source);
        al().sourcei(p.source, AL_BUFFER, 0);
    }
    p.streaming = false;
    p.streamQueued = 0;
    p.clip.reset();
    p.active = false;
    p.paused = false;
    p.waiting = false;
}

void AudioVoice::startWaiting() {
    auto start = [&](Play& p, bool looping) {
        if (!p.active || !p.waiting || !p.clip || !p.clip->ready()) return;
        // startPlay() clears the paused flag, so it is remembered here. Setting pausedAtMicros to
        // the new start holds the play at position 0, and resume() then begins it from there.
        bool paused = p.paused;
        startPlay(p, std::shared_ptr<AudioClip>(p.clip), looping);
        if (paused) {
            p.paused = true;
            p.pausedAtMicros = p.startMicros;
            if (hasSource(p)) al().sourcePause(p.source);
        }
    };
    start(main_, loop_);
    for (Play& p : oneShots_) start(p, false);
}

// Position in clip time, not wall time: 2 s on the clock at pitch 1.5 is 3 s into the clip. It is
// not wrapped or cut at the clip's length.
double AudioVoice::elapsedSeconds(const Play& p) const {
    int64_t at = p.paused ? p.pausedAtMicros : AudioDevice::nowMicros();
    return static_cast<double>(at - p.startMicros) * 1e-6 * pitch_;
}

bool AudioVoice::sounding(const Play& p, bool looping) const {
    if (!p.active || p.paused || !p.clip) return false;
    if (p.waiting) return true;  // it will, as soon as its clip is decoded
    if (hasSource(p)) {
        ALint state = AL_STOPPED;
        al().getSourcei(p.source, AL_SOURCE_STATE, &state);
        // A stream that ran dry is started again by the next frame.
        return state == AL_PLAYING || (p.streaming && p.streamQueued > 0 && (looping || p.streamNext < p.clip->frames()));
    }
    // Without a source a looping play never ends by itself, and any other ends once its clock
    // position reaches the clip's length.
    return looping || elapsedSeconds(p) < p.clip->lengthSeconds();
}

void AudioVoice::applyGain(Play& p) {
    // A volume of 0.5 and a one-shot scale of 0.8 give 0.4. The main play's scale stays 1.
    if (hasSource(p)) al().sourcef(p.source, AL_GAIN, mute_ ? 0.0f : volume_ * p.gainScale);
}

void AudioVoice::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == clip_) return;
    endPlay(main_);
    clip_ = std::move(clip);
}

void AudioVoice::setVolume(float volume) {
    // NaN would pass through clamp unchanged, so it is dropped first and the old volume stays.
    if (!std::isfinite(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyGain(main_);
    for (Play& p : oneShots_) applyGain(p);
}

void AudioVoice::setPitch(float pitch) {
    if (!std::isfinite(pitch)) return;
    pitch = std::clamp(pitch, 0.01f, 16.0f);
    // Keep each play's position where it is; only the speed from here on changes.
    auto rebase = [&](Play& p) {
        if (!p.active) return;
        double position = elapsedSeconds(p);
        int64_t at = p.paused ? p.pausedAtMicros : AudioDevice::nowMicros();
        // At 3 s into the clip with a new pitch of 2, the start is put 1.5 s back, and 1.5 * 2
        // gives 3 s again.
        p.startMicros = at - std::llround(position / pitch * 1e6);
    };
    rebase(main_);
    for (Play& p : oneShots_) rebase(p);
    // Only after the rebasing, because elapsedSeconds() there must still use the old pitch.
    pitch_ = pitch;
    if (hasSource(main_)) al().sourcef(main_.source, AL_PITCH, pitch_);
    for (Play& p : oneShots_)
        if (hasSource(p)) al().sourcef(p.source, AL_PITCH, pitch_);
}

void AudioVoice::setLoop(bool loop) {
    loop_ = loop;
    // A streamed clip is left out: AL_LOOPING would repeat only the queued chunks. queueChunk()
    // reads loop_ when it reaches the end.
    if (hasSource(main_) && !main_.streaming) al().sourcei(main_.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioVoice::setMute(bool mute) {
    mute_ = mute;
    applyGain(main_);
    for (Play& p : oneShots_) applyGain(p);
}

void AudioVoice::play() {
    if (!clip_) return;
    AudioDevice::logPlay(clip_->name());
    startPlay(main_, clip_, loop_);
}

void AudioVoice::stop() {
    endPlay(main_);
    for (Play& p : oneShots_) endPlay(p);
}

void AudioVoice::pause() {
    auto hold = [&](Play& p, bool looping) {
        // A play that has already ended is not marked paused, or resume() would start it again.
        if (!sounding(p, looping)) return;
        p.paused = true;
        p.pausedAtMicros = AudioDevice::nowMicros();
        if (hasSource(p)) al().sourcePause(p.source);
    };
    hold(main_, loop_);
    for (Play& p : oneShots_) hold(p, false);
}

void AudioVoice::resume() {
    auto go = [&](Play& p) {
        if (!p.active || !p.paused) return;
        p.paused = false;
        // Moves the start by the length of the pause: held at 5 s and resumed at 8 s, it shifts by
        // 3 s and the position is unchanged.
        p.startMicros += AudioDevice::nowMicros() - p.pausedAtMicros;
        if (hasSource(p)) al().sourcePlay(p.source);
    };
    go(main_);
    for (Play& p : oneShots_) go(p);
}

bool AudioVoice::isPlaying() const {
    if (sounding(main_, loop_)) return true;
    for (const Play& p : oneShots_)
        if (sounding(p, false)) return true;
    return false;
}

float AudioVoice::time() const {
    if (!main_.active || !main_.clip || main_.waiting) return 0.0f;
    // A clip that has played out reports 0, not its length.
    if (!main_.paused && !sounding(main_, loop_)) return 0.0f;
    if (hasSource(main_) && main_.streaming) {
        // The offset counts from the head of the queue.
        ALint offset = 0;
        al().getSourcei(main_.source, AL_SAMPLE_OFFSET, &offset);
        const size_t total = main_.clip->frames();
        // The queue can run over the loop point: head 16384 plus offset 5000 in a 20000-frame clip
        // is frame 1384.
        const size_t at = total ? (main_.streamHead + static_cast<size_t>(std::max(offset, 0))) % total : 0;
        return static_cast<float>(static_cast<double>(at) / main_.clip->sampleRate());
    }
    if (hasSource(main_)) {
        ALfloat seconds = 0.0f;
        al().getSourcef(main_.source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    double position = elapsedSeconds(main_);
    double length = main_.clip->lengthSeconds();
    // The clock position keeps growing, so a loop folds it: 7.5 s in a 3 s clip reads 1.5 s.
    return static_cast<float>(loop_ ? std::fmod(position, length) : std::min(position, length));
}

void AudioVoice::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    AudioDevice::logPlay(clip->name());
    // Frees the slots of finished one-shots first, so that a sounding one is cut only when every
    // slot is sounding or paused.
    sweepOneShots();
    Play* slot = nullptr;
    for (Play& p : oneShots_)
        if (!p.active) {
            slot = &p;
            break;
        }
    if (!slot) {
        slot = &oneShots_[0];
        for (Play& p : oneShots_)
            if (p.order < slot->order) slot = &p;
        endPlay(*slot);
    }
    // Set before startPlay(), which applies the gain. Negative scales become 0, non-finite ones 1,
    // and values above 1 are kept.
    slot->gainScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    slot->order = ++oneShotCount_;
    startPlay(*slot, clip, false);
}

std::vector<std::string> AudioVoice::oneShotsPlaying() const {
    std::vector<const Play*> playing;
    for (const Play& p : oneShots_)
        if (sounding(p, false)) playing.push_back(&p);
    // Slots are reused, so their place in the array says nothing about age.
    std::sort(playing.begin(), playing.end(), [](const Play* a, const Play* b) { return a->order < b->order; });
    std::vector<std::string> names;
    for (const Play* p : playing) names.push_back(p->clip->name());
    return names;
}

void AudioVoice::sweepOneShots() {
    for (Play& p : oneShots_)
        if (p.active && !p.paused && !sounding(p, false)) endPlay(p);
}

// Active plays are not ended here: with their source id at 0 they go on by the clock. Ids from an
// earlier device are only forgotten, not deleted.
void AudioVoice::dropSources() {
    auto drop = [](Play& p, bool live) {
        if (live) {
            ALuint source = p.source;
            al().deleteSources(1, &source);
        }
        p.source = 0;
    };
    drop(main_, hasSource(main_));
    for (Play& p : oneShots_) drop(p, hasSource(p));
    // Once no source holds them.
    if (main_.streamBuffers[0] != 0 && main_.streamGeneration == AudioDevice::generation() && AudioDevice::isOpen())
        al().deleteBuffers(kStreamBuffers, main_.streamBuffers);
    for (unsigned& b : main_.streamBuffers) b = 0;
    main_.streaming = false;
    main_.streamQueued = 0;
}

}  // namespace engine
