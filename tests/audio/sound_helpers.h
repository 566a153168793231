/*
 * Builds mono sine clips in memory, so audio tests need no sound files.
 */
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio_test {

// A sine burst with 5 ms fades, so its ends do not click.
inline std::shared_ptr<engine::AudioClip> tone(const std::string& name, float seconds, float hz = 440.0f,
                                               float amplitude = 0.5f, int rate = 44100) {
    // The envelope is 0 at the first and last sample and rises to 1 over rate / 200 samples, 220
    // at 44100 Hz. Callers keep rate at 200 or more and amplitude within 1, so samples fit 16
    // bits.
    const int n = static_cast<int>(seconds * static_cast<float>(rate));
    const int fade = rate / 200;
    std::vector<int16_t> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double env = std::min({1.0, i / static_cast<double>(fade), (n - 1 - i) / static_cast<double>(fade)});
        s[static_cast<size_t>(i)] = static_cast<int16_t>(
            std::lround(32767.0 * amplitude * env * std::sin(2 * M_PI * hz * i / rate)));
    }
    return engine::AudioClip::fromSamples(name, rate, 1, std::move(s));
}

}  // namespace audio_test
