/*
 * Tests audio output end to end, with the playing half of each test in a child process so that it
 * can start OpenAL under its own driver settings. A parent test makes a temporary directory,
 * launches the matching AudioChild test through runSelf with the environment it needs, and then
 * checks the exit code and a "done" file. In the wave case the parent also loads the recording the
 * child left behind and measures its length, pitch and peak. Without the directory variable in the
 * environment, the child tests skip themselves.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_process.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Log.h"
#include "sound_helpers.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioVoice;
namespace fs = std::filesystem;

namespace {

const char* childDir() { return std::getenv(audio_test::kChildDirVar); }

// A child test that skips still exits with 0, so the parent looks for this file as well. A failed
// ASSERT returns before this call is reached, and HasFailure() covers a failed EXPECT.
void markDone() {
    if (!::testing::Test::HasFailure()) std::ofstream(fs::path(childDir()) / "done") << "ok\n";
}

struct Burst {
    double seconds = 0;  // length of the part louder than the noise floor
    double hz = 0;       // from zero crossings inside it
    int peak = 0;
};

// Looks at the first channel only, stepping by whole frames. A sine crosses zero twice per period,
// so 264 crossings in 0.3 s give 264 / 2 / 0.3 = 440 Hz.
Burst measure(const AudioClip& clip) {
    const auto& s = clip.samples();
    const int ch = clip.channels();
    size_t first = s.size(), last = 0;
    int peak = 0;
    for (size_t i = 0; i < s.size(); i += static_cast<size_t>(ch)) {
        int v = std::abs(static_cast<int>(s[i]));
        peak = std::max(peak, v);
        if (v > 1000) {
            first = std::min(first, i);
            last = i;
        }
    }
    Burst b;
    b.peak = peak;
    // Silence leaves first at s.size() and last at 0, and a single loud frame makes them equal.
    // Returning here keeps both results at zero and avoids dividing by a zero length below.
    if (first >= last) return b;
    int crossings = 0;
    for (size_t i = first + static_cast<size_t>(ch); i <= last; i += static_cast<size_t>(ch))
        crossings += (s[i - static_cast<size_t>(ch)] < 0) != (s[i] < 0);
    b.seconds = static_cast<double>((last - first) / static_cast<size_t>(ch)) / clip.sampleRate();
    b.hz = crossings / 2.0 / b.seconds;
    return b;
}

}  // namespace

// Child half: OpenAL writes everything it mixes into a WAV file in real time.
TEST(AudioChild, PlayBurstIntoWaveFile) {
    if (!childDir()) GTEST_SKIP() << "runs inside AudioWave.PlayedClipIsInTheRecording";
    ASSERT_TRUE(AudioDevice::open());
    AudioDevice::setVolume(0.5f);
    AudioVoice voice(audio_test::tone("burst", 0.3f, 440.0f, 0.6f));
    AudioVoice muted(audio_test::tone("hidden", 0.3f, 1500.0f, 0.6f));
    muted.setMute(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    voice.play();
    muted.play();
    // Twice the length of the 0.3 s clips, so the whole burst is in the file before the device
    // closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    AudioDevice::close();
    markDone();
}

TEST(AudioWave, PlayedClipIsInTheRecording) {
    audio_test::TempDir dir;
    fs::path out = dir.path / "out.wav";
    fs::path conf = dir.path / "alsoft.conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the child reads it.
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                        << "[wave]\nfile = " << out.string() << "\n";
    // ALSOFT_DRIVERS would take precedence over the drivers line in the config file, so it is
    // given no value here.
    int rc = audio_test::runSelf("AudioChild.PlayBurstIntoWaveFile",
                                 {{"ALSOFT_DRIVERS", std::nullopt},
                                  {"ALSOFT_CONF", conf.string()},
                                  {audio_test::kChildDirVar, dir.path.string()}});
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(fs::exists(dir.path / "done")) << "the child test did not run";

    engine::Log::setQuiet(true);
    auto recording = AudioClip::loadWav(out.string());
    ASSERT_TRUE(recording) << "no readable recording";
    Burst b = measure(*recording);
    EXPECT_NEAR(b.hz, 440.0, 440.0 * 0.03) << "the muted 1500 Hz voice leaked in, or the clip is not there";
    EXPECT_NEAR(b.seconds, 0.3, 0.03);
    // Clip peak 0.6 of full scale, listener volume 0.5.
    EXPECT_NEAR(b.peak, 0.3 * 32767, 0.05 * 32767);
}

// Child half: an output back end that does not exist.
TEST(AudioChild, NoDeviceRunsSilent) {
    if (!childDir()) GTEST_SKIP() << "runs inside AudioSilent.NoDeviceGivesOneLogLineAndWorkingVoices";
    engine::Log::setQuiet(true);
    ASSERT_FALSE(AudioDevice::open());
    ASSERT_FALSE(AudioDevice::open());
    ASSERT_FALSE(AudioDevice::isOpen());
    // Two failed opens must leave one log line between them, not one each.
    ASSERT_EQ(engine::Log::count("Audio: no output device, running silent"), 1u);
    // With no device the sound library is let go again.
    ASSERT_EQ(dlopen("libopenal.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
    // A voice without a device is timed by advance() alone: 0.25 s passes the end of the 0.2 s
    // clip. Both the main play and the one-shot enter the log.
    AudioVoice voice(audio_test::tone("quiet", 0.2f));
    voice.play();
    voice.playOneShot(voice.clip());
    ASSERT_TRUE(voice.isPlaying());
    AudioDevice::advance(0.25);
    ASSERT_FALSE(voice.isPlaying());
    ASSERT_EQ(AudioDevice::playLog(), (std::vector<std::string>{"quiet", "quiet"}));
    markDone();
}

TEST(AudioSilent, NoDeviceGivesOneLogLineAndWorkingVoices) {
    audio_test::TempDir dir;
    int rc = audio_test::runSelf("AudioChild.NoDeviceRunsSilent",
                                 {{"ALSOFT_DRIVERS", "no-such-driver"},
                                  {"ALSOFT_CONF", std::nullopt},
                                  {audio_test::kChildDirVar, dir.path.string()}});
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(fs::exists(dir.path / "done")) << "the child test did not run";
}
