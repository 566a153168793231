/*
 * Tests how a voice plays, restarts, layers one-shots, pauses, loops and streams, once against an
 * open device and once without any. With a device, OpenAL mixes in real time, so those tests sleep
 * and compare with wide margins. Without one, playback moves only when AudioDevice::advance is
 * called, so positions can be checked closely. The device and its play log are shared by the whole
 * process, which is why both fixtures put them into a known state before each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Log.h"
#include "sound_helpers.h"

using engine::AudioDevice;
using engine::AudioVoice;
using audio_test::tone;

namespace {

// The test environment selects OpenAL's null back end: a real device that mixes into nothing.
class OpenDevice : public ::testing::Test {
protected:
    // The fixture has no teardown that closes the device, so open() may be called on one that an
    // earlier test left open and must still return true.
    void SetUp() override {
        engine::Log::setQuiet(true);
        ASSERT_TRUE(AudioDevice::open());
        AudioDevice::clearPlayLog();
    }
};

// No device: state is timed by AudioDevice::advance.
class NoDevice : public ::testing::Test {
protected:
    // Closes whatever device an earlier OpenDevice test left open; otherwise these voices would
    // follow real time instead of advance().
    void SetUp() override {
        engine::Log::setQuiet(true);
        AudioDevice::close();
        AudioDevice::clearPlayLog();
    }
};

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TEST_F(OpenDevice, PlayStopAndLoop) {
    AudioVoice voice(tone("a", 0.5f));
    EXPECT_FALSE(voice.isPlaying());
    voice.play();
    EXPECT_TRUE(voice.isPlaying());
    voice.stop();
    EXPECT_FALSE(voice.isPlaying());

    AudioVoice shortVoice(tone("blip", 0.05f));
    shortVoice.play();
    sleepMs(300);
    EXPECT_FALSE(shortVoice.isPlaying()) << "a 50 ms clip still plays after 300 ms";
    shortVoice.setLoop(true);
    shortVoice.play();
    sleepMs(300);
    EXPECT_TRUE(shortVoice.isPlaying()) << "a looping voice stopped";
    // The log gets one entry for each start, a repeated play() included; stop() adds none.
    EXPECT_EQ(AudioDevice::playLog(), (std::vector<std::string>{"a", "blip", "blip"}));
}

TEST_F(OpenDevice, PlayWhilePlayingRestartsFromTheStart) {
    AudioVoice voice(tone("long", 2.0f));
    voice.play();
    sleepMs(200);
    float before = voice.time();
    EXPECT_GT(before, 0.05f);
    voice.play();
    // A restart puts the position back near 0, below the value read after 200 ms of playing. The 2
    // s clip cannot have ended or wrapped by itself in between.
    EXPECT_LT(voice.time(), before);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(voice.oneShotsPlaying().empty()) << "a restart must not layer";
}

TEST_F(OpenDevice, OneShotsOverlapAndTheOldestIsRecycled) {
    AudioVoice voice(tone("main", 2.0f));
    voice.play();
    voice.playOneShot(tone("s0", 2.0f));
    voice.playOneShot(tone("s1", 2.0f), 0.5f);
    EXPECT_EQ(voice.oneShotsPlaying(), (std::vector<std::string>{"s0", "s1"}));
    EXPECT_TRUE(voice.isPlaying());

    // Together with s0 and s1 this starts one more one-shot than there are sources, so s0 has to
    // give way and s1 up to the last remain. The main clip plays on a source of its own and is not
    // counted. The 2 s tones are long enough that none ends by itself first.
    for (int i = 2; i <= AudioVoice::kOneShotSources; ++i) voice.playOneShot(tone(std::string("s").append(std::to_string(i)), 2.0f));
    std::vector<std::string> expected;
    for (int i = 1; i <= AudioVoice::kOneShotSources; ++i) expected.push_back(std::string("s").append(std::to_string(i)));
    EXPECT_EQ(voice.oneShotsPlaying(), expected) << "the oldest one-shot should have been cut";
    voice.stop();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_TRUE(voice.oneShotsPlaying().empty());
}

TEST_F(OpenDevice, MutedAndPausedVoices) {
    AudioVoice voice(tone("m", 2.0f));
    voice.setMute(true);
    voice.play();
    voice.playOneShot(voice.clip());
    EXPECT_TRUE(voice.isPlaying()) << "muted voices still play";
    EXPECT_EQ(AudioDevice::playLog(), (std::vector<std::string>{"m", "m"}));

    // Pausing holds the one-shots along with the main clip: isPlaying() turns false, the position
    // stands still, and after resume() the one-shot is still there.
    voice.pause();
    EXPECT_TRUE(voice.isPaused());
    EXPECT_FALSE(voice.isPlaying());
    float at = voice.time();
    sleepMs(100);
    EXPECT_FLOAT_EQ(voice.time(), at);
    voice.resume();
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(voice.oneShotsPlaying().size(), 1u);
}

TEST_F(OpenDevice, VoicesSurviveTheDeviceClosingAndReopening) {
    auto clip = tone("loop", 0.5f);
    AudioVoice voice(clip);
    voice.setLoop(true);
    voice.play();
    voice.playOneShot(clip);
    AudioDevice::close();
    EXPECT_TRUE(voice.isPlaying()) << "a looping voice keeps playing on the clock";
    // One second is twice the clip's length, so the one-shot has ended while the looping main clip
    // has wrapped round.
    AudioDevice::advance(1.0);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(voice.oneShotsPlaying().empty());

    ASSERT_TRUE(AudioDevice::open());
    AudioVoice later(clip);  // same clip, new device: it must upload again
    later.play();
    voice.play();
    EXPECT_TRUE(later.isPlaying());
    EXPECT_TRUE(voice.isPlaying());
    sleepMs(100);
    EXPECT_GT(voice.time(), 0.0f) << "the source should be mixing on the new device";
}

TEST_F(OpenDevice, CopyHasTheSettingsButIsSilent) {
    AudioVoice voice(tone("c", 1.0f));
    voice.setVolume(0.25f);
    voice.setPitch(1.5f);
    voice.setLoop(true);
    voice.setMute(true);
    voice.play();
    // The copy is made while the original plays, to show that clip and settings are taken over but
    // the playing state is not.
    AudioVoice copy(voice);
    EXPECT_EQ(copy.clip(), voice.clip());
    EXPECT_FLOAT_EQ(copy.volume(), 0.25f);
    EXPECT_FLOAT_EQ(copy.pitch(), 1.5f);
    EXPECT_TRUE(copy.loop());
    EXPECT_TRUE(copy.mute());
    EXPECT_FALSE(copy.isPlaying());
}

TEST_F(NoDevice, MainClipEndsAfterItsLength) {
    AudioVoice voice(tone("half", 0.5f));
    voice.play();
    // 0.49 s is just inside the 0.5 s clip and 0.51 s just past it. Once the clip has ended,
    // time() reads 0 again.
    AudioDevice::advance(0.49);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.49f, 1e-3f);
    AudioDevice::advance(0.02);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_FLOAT_EQ(voice.time(), 0.0f);
}

TEST_F(NoDevice, RestartLoopPitchAndPause) {
    AudioVoice voice(tone("half", 0.5f));
    voice.play();
    AudioDevice::advance(0.4);
    voice.play();  // restart: another full length from here
    AudioDevice::advance(0.4);
    EXPECT_TRUE(voice.isPlaying());

    // At double speed 0.04 s uses up 0.08 s of the clip and leaves 0.02 s; the next 0.02 s uses
    // 0.04 s and runs past the end.
    voice.setPitch(2.0f);  // 0.1 s of clip left, now at double speed
    AudioDevice::advance(0.04);
    EXPECT_TRUE(voice.isPlaying());
    AudioDevice::advance(0.02);
    EXPECT_FALSE(voice.isPlaying());

    voice.setPitch(1.0f);
    voice.setLoop(true);
    voice.play();
    // 10.2 s is 20 whole rounds of the 0.5 s clip plus 0.2 s, which is the position expected
    // below.
    AudioDevice::advance(10.2);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.2f, 1e-3f);

    voice.setLoop(false);
    voice.play();
    AudioDevice::advance(0.3);
    voice.pause();
    // Time passing during a pause does not count: the voice resumes at 0.3 s, reaches 0.49 s after
    // the next step and ends with the one after it.
    AudioDevice::advance(5.0);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.3f, 1e-3f);
    voice.resume();
    AudioDevice::advance(0.19);
    EXPECT_TRUE(voice.isPlaying());
    AudioDevice::advance(0.02);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(NoDevice, OneShotsEndOnTheirOwnAndAreRecorded) {
    AudioVoice voice(tone("music", 1.0f));
    voice.setLoop(true);
    voice.play();
    voice.playOneShot(tone("short", 0.1f));
    voice.playOneShot(tone("longer", 0.3f));
    EXPECT_EQ(voice.oneShotsPlaying(), (std::vector<std::string>{"short", "longer"}));
    AudioDevice::advance(0.2);
    EXPECT_EQ(voice.oneShotsPlaying(), (std::vector<std::string>{"longer"}));
    AudioDevice::advance(0.2);
    EXPECT_TRUE(voice.oneShotsPlaying().empty());
    EXPECT_TRUE(voice.isPlaying()) << "the looping main clip is unaffected";

    voice.setClip(tone("other", 1.0f));
    EXPECT_FALSE(voice.isPlaying()) << "a new clip stops the old one";
    // Neither a null one-shot nor play() on a voice without a clip starts anything or adds to the
    // log, so the log below holds just the three earlier starts.
    voice.playOneShot(nullptr);
    AudioVoice empty;
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_EQ(AudioDevice::playLog(), (std::vector<std::string>{"music", "short", "longer"}));
}

// A clip long enough to stream goes to the device a little at a time, refilled each frame: it
// plays on past what was first queued, loops round, keeps its place through a pause, and a stream
// that is not looping ends. At 16 times its speed its 4 s pass in a quarter of a second.
TEST_F(OpenDevice, LongClipStreamsOnWhileFramesRefillIt) {
    auto music = tone("music", 4.0f, 440.0f, 0.5f, 22050);
    ASSERT_TRUE(music->streams());
    ASSERT_FALSE(tone("pop", 0.5f)->streams());
    AudioVoice voice(music);
    voice.setPitch(16);
    voice.setLoop(true);
    voice.play();
    // Sleeping lets the device consume queued audio, and advance() stands for the game frame that
    // refills the queue. Both are needed for a stream to keep going.
    auto frames = [&](int ms) {
        for (int t = 0; t < ms; t += 10) {
            sleepMs(10);
            AudioDevice::advance(0.01);
        }
    };
    frames(600);  // past two ends of the clip; what was queued first lasted 93 ms
    EXPECT_TRUE(voice.isPlaying());
    const float earlier = voice.time();
    frames(40);  // 0.64 s of the clip
    const float at = voice.time();
    // The position may wrap at 4 s between the two readings. The difference is then about 4 - 0.64
    // = 3.36 s rather than 0.64 s, and either one passes.
    EXPECT_GT(std::fabs(at - earlier), 0.2f) << "the stream ran dry";
    EXPECT_GE(at, 0.0f);
    EXPECT_LT(at, 4.0f);
    voice.pause();
    frames(100);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), at, 0.2f);  // paused where it was (the pause is asked a moment after)
    voice.resume();
    frames(50);
    EXPECT_TRUE(voice.isPlaying());
    voice.setLoop(false);
    frames(600);
    EXPECT_FALSE(voice.isPlaying()) << "a stream that does not loop goes on after its end";
    voice.play();  // and plays again from the start
    // 50 ms at 16 times speed is about 0.8 s of the clip, well below the limit of 3 s that shows
    // it began again at the start.
    frames(50);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_LT(voice.time(), 3.0f);
}
