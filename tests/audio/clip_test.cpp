/*
 * Checks how sound clips are loaded, refused and read back. The fixture writes small WAV files
 * byte by byte, so each test knows the exact samples to expect. Clips come either decoded on the
 * spot or loaded ahead on another thread; for the second kind a test waits until the clip is ready
 * before it looks at lengths or samples. Comparing the two ways of loading the same file shows
 * that they give the same sound.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Log.h"

using engine::AudioClip;
namespace fs = std::filesystem;

namespace {

class ClipFiles : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Quiet mode still records the lines, which the tests search afterwards.
        engine::Log::setQuiet(true);
        engine::Log::clear();
        std::string pattern = (fs::temp_directory_path() / "popit-clip-XXXXXX").string();
        // `mkdtemp` fills in the X's inside `pattern` itself, hence the writable buffer; the path
        // is copied into `dir` before `pattern` goes away.
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }

    // A WAV file with any sample encoding: format 1 = integer PCM, 3 = float. `before` goes between
    // the format and the samples (other chunks); `declared` is the data chunk's stated size (0: its own).
    fs::path writeWav(const std::string& name, uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                      const std::vector<uint8_t>& data, const std::string& before = {}, uint32_t declared = 0) {
        // The bytes are copied in the machine's own order, which matches WAV's little-endian
        // fields on a little-endian machine.
        auto put32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
        std::string f = "RIFF";
        // What follows this field in a plain file: 4 bytes of `WAVE`, 24 of format chunk and 8 of
        // data header, 36 in all, then the samples.
        put32(f, static_cast<uint32_t>(36 + data.size()));
        f += "WAVEfmt ";
        put32(f, 16);
        put16(f, format);
        put16(f, channels);
        put32(f, rate);
        // Bytes per second, then bytes per frame: 22050 Hz stereo at 32 bits gives 176400 and 8.
        put32(f, rate * channels * bits / 8);
        put16(f, static_cast<uint16_t>(channels * bits / 8));
        put16(f, bits);
        f += before;
        f += "data";
        // A stated size larger than the samples makes a file that ends too early.
        put32(f, declared ? declared : static_cast<uint32_t>(data.size()));
        f.append(reinterpret_cast<const char*>(data.data()), data.size());
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << f;
        return p;
    }
};

template <typename T>
std::vector<uint8_t> bytesOf(const std::vector<T>& v) {
    // The samples' raw memory becomes the file's data, with the same byte order as the header
    // fields.
    std::vector<uint8_t> b(v.size() * sizeof(T));
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

}  // namespace

TEST_F(ClipFiles, LoadsAndConvertsToSixteenBit) {
    // Stereo float: left +0.5, right -0.25, 100 frames at 22050 Hz.
    std::vector<float> stereo;
    for (int i = 0; i < 100; ++i) stereo.insert(stereo.end(), {0.5f, -0.25f});
    auto clip = AudioClip::loadWav(writeWav("float_stereo.wav", 3, 2, 22050, 32, bytesOf(stereo)).string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "float_stereo");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 22050);
    ASSERT_EQ(clip->frames(), 100u);
    EXPECT_NEAR(clip->lengthSeconds(), 100.0f / 22050.0f, 1e-6f);
    // Full scale is 32768, so 0.5 becomes 16384 and -0.25 becomes -8192. The margin of 2 allows
    // for scaling by 32767 instead.
    EXPECT_NEAR(clip->samples()[0], 16384, 2);
    EXPECT_NEAR(clip->samples()[1], -8192, 2);

    // Unsigned 8-bit mono: 0xC0 is +0.5.
    auto bytes = AudioClip::loadWav(writeWav("u8.wav", 1, 1, 8000, 8, std::vector<uint8_t>(80, 0xC0)).string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->channels(), 1);
    ASSERT_EQ(bytes->frames(), 80u);
    // 0xC0 is 192, and (192 - 128) / 128 is 0.5. One 8-bit step is 256 in 16 bits, so the margin
    // is wider here.
    EXPECT_NEAR(bytes->samples()[40], 16384, 300);
}

TEST_F(ClipFiles, BadFilesGiveNullAndALogLine) {
    std::ofstream(dir / "notes.wav") << "this is not a sound file at all, only text\n";
    const std::vector<uint8_t> empty;
    struct Case {
        fs::path path;
        const char* logText;
    } cases[] = {
        {dir / "missing.wav", "cannot read sound file"},
        {dir / "notes.wav", "is not a usable WAV file"},
        {writeWav("empty.wav", 1, 1, 44100, 16, empty), ".wav"},
    };
    for (const auto& c : cases) {
        engine::Log::clear();
        EXPECT_FALSE(AudioClip::loadWav(c.path.string())) << c.path;
        // The message must carry both the reason and the path, so that a bad file can be found
        // from the log alone.
        EXPECT_TRUE(engine::Log::contains(c.logText) && engine::Log::contains(c.path.string()))
            << c.path << ": no log line naming the file";
    }
}

TEST(ClipSamples, RefusesWhatCannotPlay) {
    engine::Log::setQuiet(true);
    struct Case {
        int rate, channels;
        size_t samples;
    } bad[] = {{0, 1, 10}, {44100, 0, 10}, {44100, 3, 12}, {44100, 2, 11}, {44100, 1, 0}};
    // The cases are no sample rate, no channels, more than two channels, 11 samples that do not
    // pair up into stereo frames, and no samples at all.
    for (const auto& c : bad) {
        engine::Log::clear();
        EXPECT_FALSE(AudioClip::fromSamples("bad", c.rate, c.channels, std::vector<int16_t>(c.samples)))
            << c.rate << " Hz, " << c.channels << " channels, " << c.samples << " samples";
        EXPECT_TRUE(engine::Log::contains("\"bad\" refused"));
    }
    auto good = AudioClip::fromSamples("good", 44100, 2, std::vector<int16_t>(882));
    ASSERT_TRUE(good);
    // 882 stereo samples are 441 frames, which last 0.01 s at 44100 Hz.
    EXPECT_EQ(good->frames(), 441u);
    EXPECT_NEAR(good->lengthSeconds(), 0.01f, 1e-6f);
}

// Loaded on its own thread: the same samples as decoded on the spot, read from the file (a 16-bit
// clip holds none of its own), and a voice asked to play it while it loads starts it once it is
// ready; a file that does not decode gives its log line then.
TEST_F(ClipFiles, DecodedAheadPlaysTheSameSamplesOnceReady) {
    std::vector<int16_t> wave(44100);
    // Neighbouring samples differ, so a shifted or repeated read would show in the comparison.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    const std::string path = writeWav("music.wav", 1, 1, 22050, 16, bytesOf(wave)).string();
    auto now = AudioClip::loadWav(path);
    auto ahead = AudioClip::loadWavAhead(path);
    ASSERT_TRUE(now && ahead);
    EXPECT_EQ(ahead->name(), "music");
    engine::AudioVoice voice(ahead);
    voice.setLoop(true);
    voice.play();  // perhaps before it is decoded
    // The voice counts as playing from the call on, whether or not the clip is decoded yet.
    EXPECT_TRUE(voice.isPlaying());
    ahead->waitReady();
    // One device step after the clip is ready lets the waiting voice start.
    engine::AudioDevice::advance(1.0 / 60);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(ahead->samples().empty());
    // At two seconds the clip is read from its file yet does not count as streaming, unlike the
    // longer clips in the next test.
    EXPECT_FALSE(ahead->streams());
    ASSERT_EQ(ahead->frames(), now->frames());
    // `stereoFrames` writes two values per frame even for a mono clip, so the buffers need twice
    // the frame count.
    std::vector<int16_t> fromFile(now->frames() * 2), decoded(now->frames() * 2);
    EXPECT_EQ(ahead->stereoFrames(0, now->frames(), fromFile.data()), now->frames());
    now->stereoFrames(0, now->frames(), decoded.data());
    EXPECT_TRUE(fromFile == decoded);
    EXPECT_EQ(ahead->sampleRate(), 22050);
    EXPECT_FLOAT_EQ(ahead->lengthSeconds(), 2.0f);
    voice.stop();

    std::ofstream(dir / "notes.wav") << "this is not a sound file at all, only text\n";
    engine::Log::clear();
    // A missing file is refused at once with null, while an undecodable one first gives a clip and
    // reports its failure later.
    EXPECT_FALSE(AudioClip::loadWavAhead((dir / "missing.wav").string()));
    EXPECT_TRUE(engine::Log::contains("cannot read sound file"));
    auto bad = AudioClip::loadWavAhead((dir / "notes.wav").string());
    ASSERT_TRUE(bad);
    bad->waitReady();
    engine::AudioDevice::advance(1.0 / 60);
    EXPECT_TRUE(engine::Log::contains("is not a usable WAV file"));
    // The failed clip stays usable as an object, with no samples and zero length.
    EXPECT_TRUE(bad->samples().empty());
    EXPECT_EQ(bad->lengthSeconds(), 0.0f);
}

// A long 16-bit PCM clip decoded ahead is read from its file as it plays: no samples are held, and
// the frames read are the file's, past other chunks (an odd-sized one is padded) and cut at the
// end of a file shorter than its header says. Another encoding is decoded whole as before.
TEST_F(ClipFiles, LongPcmClipIsReadFromItsFileAsItPlays) {
    const uint32_t rate = 8000;
    // 80000 samples last 10 s in mono or 5 s in stereo, so one ramp serves both layouts.
    std::vector<int16_t> ramp(5 * rate * 2);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>((i * 7) % 30000 - 15000);
    // A chunk of 5 bytes plus its padding byte. The explicit length 4 keeps the zero bytes of the
    // size field, which a plain C string would lose.
    const std::string odd = std::string("LIST") + std::string("\x05\0\0\0", 4) + "abcde" + std::string(1, '\0');
    struct Case {
        const char* name;
        uint16_t channels;
        std::string before;
        uint32_t declared;
        size_t frames;
    } cases[] = {
        {"mono", 1, "", 0, 10 * rate},
        {"stereo", 2, odd, 0, 5 * rate},
        {"short_file", 1, odd, 30 * rate, 10 * rate},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::loadWavAhead(writeWav(std::string(c.name) + ".wav", 1, c.channels, rate, 16,
                                                     bytesOf(ramp), c.before, c.declared)
                                                .string());
        ASSERT_TRUE(clip) << c.name;
        clip->waitReady();
        EXPECT_TRUE(clip->samples().empty()) << c.name;
        // In the short file the header claims 240000 bytes but only 160000 follow, so the count
        // must come from the real 80000 mono samples.
        EXPECT_EQ(clip->frames(), c.frames) << c.name;
        EXPECT_EQ(clip->channels(), c.channels) << c.name;
        EXPECT_TRUE(clip->streams()) << c.name;
        std::vector<int16_t> out(2 * 100, 0);
        // Starting in the middle tests the seek: frame 12345 is sample 12345 in mono but 24690 in
        // stereo.
        const size_t from = 12345;
        ASSERT_EQ(clip->stereoFrames(from, 100, out.data()), 100u) << c.name;
        for (size_t i = 0; i < 100; ++i) {
            const size_t at = (from + i) * c.channels;
            EXPECT_EQ(out[2 * i], ramp[at]) << c.name << " frame " << from + i;
            // In mono the offset is zero and the right side repeats the left; in stereo it picks
            // the next sample.
            EXPECT_EQ(out[2 * i + 1], ramp[at + c.channels - 1]) << c.name << " frame " << from + i;
        }
        // Only 10 frames remain there, so a request for 100 returns 10.
        EXPECT_EQ(clip->stereoFrames(c.frames - 10, 100, out.data()), 10u) << c.name << ": cut at the end";
    }

    auto bytes = AudioClip::loadWavAhead(writeWav("u8.wav", 1, 1, rate, 8, std::vector<uint8_t>(5 * rate, 0xC0)).string());
    ASSERT_TRUE(bytes);
    bytes->waitReady();
    EXPECT_EQ(bytes->frames(), 5u * rate);
    // An 8-bit clip needs converting, so its 40000 samples are held in memory despite the length.
    ASSERT_EQ(bytes->samples().size(), 5u * rate);
    EXPECT_NEAR(bytes->samples()[40], 16384, 300);

    // The game's music: read from its file, the same sound as decoded whole.
    const std::string music = POPIT_ASSET_DIR "/sounds/music_menu.wav";
    auto whole = AudioClip::loadWav(music);
    auto onFile = AudioClip::loadWavAhead(music);
    ASSERT_TRUE(whole && onFile);
    onFile->waitReady();
    // Makes sure the comparison below reads the file and not a decoded copy.
    ASSERT_TRUE(onFile->samples().empty());
    ASSERT_EQ(onFile->frames(), whole->frames());
    EXPECT_EQ(onFile->sampleRate(), whole->sampleRate());
    std::vector<int16_t> fromFile(whole->frames() * 2), decoded(whole->frames() * 2);
    ASSERT_EQ(onFile->stereoFrames(0, whole->frames(), fromFile.data()), whole->frames());
    whole->stereoFrames(0, whole->frames(), decoded.data());
    EXPECT_TRUE(fromFile == decoded);
}
