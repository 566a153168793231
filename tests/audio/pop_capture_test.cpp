// The pop clips as a player hears them: played the way the board plays them (one-shots on one
// source) into OpenAL's wave back end, and found again in the recording at their own level.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_process.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Log.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioVoice;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(POPIT_ASSET_DIR) / "sounds";
const char* kPops[] = {"pop0", "pop5", "pop11", "popback0"};
constexpr int kGapMs = 250;

std::vector<double> mono(const AudioClip& c) {
    std::vector<double> out(c.frames());
    for (size_t i = 0; i < out.size(); ++i) out[i] = c.samples()[i * static_cast<size_t>(c.channels())] / 32768.0;
    return out;
}

double peakOf(const std::vector<double>& s, size_t from, size_t n) {
    double p = 0;
    for (size_t i = from; i < from + n && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// Where in `rec` (searched from `from` on) the clip starts, and how alike the two are there
// (normalised correlation, 1 for the same shape at any level).
struct Found {
    size_t at = 0;
    double likeness = 0;
};
Found find(const std::vector<double>& rec, const std::vector<double>& clip, size_t from, size_t span) {
    double clipEnergy = 0;
    for (double v : clip) clipEnergy += v * v;
    Found best;
    for (size_t at = from; at < from + span && at + clip.size() <= rec.size(); ++at) {
        double dot = 0, e = 0;
        for (size_t i = 0; i < clip.size(); ++i) dot += rec[at + i] * clip[i], e += rec[at + i] * rec[at + i];
        double like = e > 0 ? dot / std::sqrt(e * clipEnergy) : 0;
        if (like > best.likeness) best = {at, like};
    }
    return best;
}

}  // namespace

// Child half: the pops one after another on one voice, as one-shots, full volume.
TEST(AudioChild, PlayPopsIntoWaveFile) {
    const char* dir = std::getenv(audio_test::kChildDirVar);
    if (!dir) GTEST_SKIP() << "runs inside PopCapture.EachPopIsHeardAtItsOwnLevelAndShape";
    ASSERT_TRUE(AudioDevice::open());
    AudioVoice voice;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const char* name : kPops) {
        // Loaded ahead, as the game loads them: read from the file when it goes to the device.
        auto clip = AudioClip::loadWavAhead((kSounds / (std::string(name) + ".wav")).string());
        ASSERT_TRUE(clip) << name;
        clip->waitReady();
        voice.playOneShot(clip);
        std::this_thread::sleep_for(std::chrono::milliseconds(kGapMs));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    AudioDevice::close();
    if (!::testing::Test::HasFailure()) std::ofstream(fs::path(dir) / "done") << "ok\n";
}

// At the clips' own rate and at the 48 kHz most devices run at (resampled on the way).
TEST(PopCapture, EachPopIsHeardAtItsOwnLevelAndShape) {
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE("device at " + std::to_string(rate) + " Hz");
        audio_test::TempDir dir;
        fs::path out = dir.path / "out.wav", conf = dir.path / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = " << rate
                            << "\n[wave]\nfile = " << out.string() << "\n";
        int rc = audio_test::runSelf("AudioChild.PlayPopsIntoWaveFile",
                                     {{"ALSOFT_DRIVERS", std::nullopt},
                                      {"ALSOFT_CONF", conf.string()},
                                      {audio_test::kChildDirVar, dir.path.string()}});
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(fs::exists(dir.path / "done")) << "the child test did not run";
        engine::Log::setQuiet(true);
        auto recording = AudioClip::loadWav(out.string());
        ASSERT_TRUE(recording) << "no readable recording";
        ASSERT_EQ(recording->sampleRate(), rate);
        const std::vector<double> rec = mono(*recording);

        size_t from = 0;
        for (const char* name : kPops) {
            SCOPED_TRACE(name);
            auto file = AudioClip::loadWav((kSounds / (std::string(name) + ".wav")).string());
            ASSERT_TRUE(file);
            // The clip as the device's rate spaces it (linear: near enough to find it by).
            std::vector<double> clip = mono(*file), at;
            const double step = static_cast<double>(file->sampleRate()) / rate;
            for (double t = 0; t + 1 < static_cast<double>(clip.size()); t += step) {
                size_t i = static_cast<size_t>(t);
                at.push_back(clip[i] + (clip[i + 1] - clip[i]) * (t - static_cast<double>(i)));
            }
            // Searched well past the gap: on a busy machine the child's sleeps and its reads of
            // each clip from its file can run long, and the others' shapes are far from this one.
            Found f = find(rec, at, from, static_cast<size_t>(rate * 2));
            EXPECT_GT(f.likeness, 0.97) << "the recording does not hold the clip's shape";
            EXPECT_NEAR(peakOf(rec, f.at, at.size()) / peakOf(at, 0, at.size()), 1.0, 0.06)
                << "the clip is not played at its own level";
            from = f.at + at.size();
        }
    }
}
