#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioVoice;

// The process-wide audio output. Without a device every voice still keeps its state, timed by the
// clock that advance() moves, so the game and its tests behave the same with or without sound.
class AudioDevice {
public:
    static bool open();   // default device (ALSOFT_DRIVERS is honoured); false means silent
    static void close();  // voices and clips keep their state and fall back to the clock
    static bool isOpen();

    static void setVolume(float volume);  // listener gain, 0..1; kept across open/close
    static float volume();

    static void advance(double seconds);  // the clock that times voices without a device
    static int64_t nowMicros();

    static const std::vector<std::string>& playLog();  // clip names asked to play, in order
    static void clearPlayLog();

private:
    friend class AudioClip;
    friend class AudioVoice;
    static uint64_t generation();  // changes at every open; AL names from older ones are dead
    static void logPlay(const std::string& clipName);
    static void add(AudioClip* clip);
    static void remove(AudioClip* clip);
    static void add(AudioVoice* voice);
    static void remove(AudioVoice* voice);
};

}  // namespace engine
