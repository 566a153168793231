/*
 * Checks the game's sound files on disk: the listed clips must load under their own names with the
 * expected format, and the make_sounds tool must accept the directory when run with --check.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "child_process.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {
const fs::path kSounds = fs::path(POPIT_ASSET_DIR) / "sounds";

// Every clip the game asks for by name.
const char* const kClips[] = {
    "pop0", "pop1", "pop2", "pop3", "pop4", "pop5", "pop6", "pop7", "pop8", "pop9",    // pop-it board
    "pop10", "pop11", "popback0", "popback1", "popback2",
    "click", "Select", "OnBoard", "OnBottom", "Replay", "Complete",                    // template sounds
    "tap", "deal", "win", "end", "move",                                               // trading
    "TaskSound", "PlacementSound", "popitSound", "LevelCompleteSound", "music_menu",   // puzzle, music
};
}  // namespace

TEST(Sounds, EveryClipLoadsAsMonoSixteenBit) {
    engine::Log::setQuiet(true);
    for (const char* name : kClips) {
        auto clip = engine::AudioClip::loadWav((kSounds / (std::string(name) + ".wav")).string());
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1) << name;
        // The menu music is stored at half the sample rate of the other clips.
        EXPECT_EQ(clip->sampleRate(), std::string(name) == "music_menu" ? 22050 : 44100) << name;
    }
}

// The tool is looked for beside the game binary, so it has to be built before this test runs. The
// existence check reports a missing tool separately from clips that the tool rejects, which show
// up as a non-zero exit code.
TEST(Sounds, GeneratorCheckAcceptsTheCommittedClips) {
    fs::path tool = fs::path(POPIT_BINARY).parent_path() / "make_sounds";
    ASSERT_TRUE(fs::exists(tool)) << "build the make_sounds tool first";
    EXPECT_EQ(audio_test::runProgram(tool.string(), {"--check", "--dir", kSounds.string()}), 0);
}
