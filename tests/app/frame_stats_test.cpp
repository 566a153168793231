/*
 * Checks the timing figures kept for each frame, first on made-up frames with known results, then
 * through the real program. The last two tests start the game binary in a shell, capture its
 * output in a file and read back what it wrote. Each of them works in its own temporary folder,
 * which is cleared before use and removed at the end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/FrameStats.h"

namespace fs = std::filesystem;

TEST(FrameStats, SummaryOfKnownFrames) {
    // 100 frames: 97 quick ones, one of 9 ms, one of 17 ms, and the worst (30 ms) as frame 42.
    auto frame = [](double step, double draw, bool drawn) {
        FrameStats::Frame f;
        f.stepMs = step;
        f.drawMs = draw;
        f.drawn = drawn;
        return f;
    };
    std::vector<FrameStats::Frame> frames;
    // Even frames count as drawn, which makes 50. The three frames replaced below are even and
    // drawn too, so that count holds.
    for (int i = 0; i < 100; ++i) frames.push_back(frame(1.0, 1.0, i % 2 == 0));
    frames[10] = frame(4.0, 5.0, true);
    frames[20] = frame(7.0, 10.0, true);
    frames[42] = frame(10.0, 20.0, true);
    frames[42].scene = "FidgetBoard";
    frames[42].residentMb = 48.25f;
    frames[42].texturesMb = 9.5f;
    // Step and draw times are added: the totals are 97 times 2 ms, then 9, 17 and 30. Three of
    // them exceed 8 ms and two exceed 16.7 ms.
    FrameStats::Summary s = FrameStats::summarize(frames);
    EXPECT_EQ(s.frames, 100);
    EXPECT_EQ(s.drawn, 50);
    EXPECT_DOUBLE_EQ(s.medianMs, 2.0);
    EXPECT_DOUBLE_EQ(s.p99Ms, 17.0);  // the 99th of 100 sorted
    EXPECT_DOUBLE_EQ(s.worstMs, 30.0);
    EXPECT_EQ(s.worstFrame, 42);
    EXPECT_EQ(s.over8, 3);
    EXPECT_EQ(s.over16, 2);
    EXPECT_DOUBLE_EQ(s.medianStepMs, 1.0);

    EXPECT_EQ(FrameStats::summarize({}).frames, 0);
    std::string text = FrameStats::report(frames, 12.5);
    // 48.25 is exact in binary, so rounding to one decimal is a tie and goes to the even digit,
    // 48.2.
    EXPECT_NE(text.find("\n42 10.000 20.000 30.000 1 48.2 9.5 FidgetBoard\n"), std::string::npos);
    // An odd frame was not drawn, and a frame without a scene name shows a dash.
    EXPECT_NE(text.find("\n43 1.000 1.000 2.000 0 0.0 0.0 -\n"), std::string::npos);
    EXPECT_NE(text.find("# over 8 ms 3 over 16.7 ms 2"), std::string::npos);
    EXPECT_NE(text.find("# peak memory 12.5 MB"), std::string::npos);
}

TEST(FrameStats, DrawsAddToTheFrameBegunLast) {
    FrameStats stats;
    stats.beginFrame(1.5);
    stats.addDraw(2.0, false);
    stats.addDraw(3.0, true);  // a screenshot draws the same frame again
    stats.beginFrame(0.5);
    // Both draws, 2.0 and 3.0, belong to the first frame; the second began after them and keeps a
    // draw time of zero.
    ASSERT_EQ(stats.frames().size(), 2u);
    EXPECT_DOUBLE_EQ(stats.frames()[0].drawMs, 5.0);
    EXPECT_TRUE(stats.frames()[0].drawn);
    EXPECT_DOUBLE_EQ(stats.frames()[1].drawMs, 0.0);
}

namespace {
// `args` goes to the shell as it stands, so callers quote their own paths. The null driver lets
// OpenAL run without a sound device.
int run(const std::string& binary, const std::string& args, const fs::path& out, std::string& output) {
    std::string cmd = "ALSOFT_DRIVERS=null '" + binary + "' " + args + " >'" + out.string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    output.assign(std::istreambuf_iterator<char>(in), {});
    // `std::system` returns a wait status, which has to be unpacked before it can be compared with
    // an exit code; -1 stands for anything but a normal exit.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(FrameStats, HeadlessRunWritesEveryFrame) {
    fs::path dir = fs::temp_directory_path() / ("popit-stats-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string out;
    ASSERT_EQ(run(POPIT_BINARY, "--headless --frames 20 --data-dir '" + (dir / "data").string() + "' --frame-stats '" +
                                    (dir / "stats.txt").string() + "'",
                  dir / "out.txt", out),
              0)
        << out;
    std::ifstream in(dir / "stats.txt");
    std::string line;
    int rows = 0, inOpening = 0;
    bool summary = false;
    while (std::getline(in, line)) {
        if (line.rfind("# frames 20 ", 0) == 0) summary = true;
        if (line.empty() || line[0] == '#') continue;
        ++rows;
        // ... resident_mb textures_mb scene: the process holds some memory, the scene is the opening
        double resident = 0, textures = 0;
        std::istringstream fields(line);
        std::string skip, scene;
        // After five reads `skip` still holds the fifth column, the drawn flag, which is checked
        // below.
        for (int i = 0; i < 5; ++i) fields >> skip;
        fields >> resident >> textures;
        // The scene name contains a space, so the rest of the line is taken instead of one word.
        std::getline(fields >> std::ws, scene);
        inOpening += resident > 1 && scene == "0. Splash";
        // The frame that loads the opening builds it; it is first drawn in the next.
        if (rows <= 2) {
            EXPECT_EQ(skip, rows == 1 ? "0" : "1") << line;
        }
    }
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(inOpening, 20);
    EXPECT_TRUE(summary);
    fs::remove_all(dir);
}

TEST(InstalledGame, FindsAssetsFromItsOwnFolder) {
    // bin/popit with share/popit/assets beside bin, as `cmake --install` lays it out.
    fs::path dir = fs::temp_directory_path() / ("popit-install-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "share/popit/assets");
    // A real copy, not a link, so that the program's own folder is the `bin` made here.
    fs::copy_file(POPIT_BINARY, dir / "bin/popit");
    for (const char* sub : {"fonts", "sounds", "boards"})
        fs::create_directory_symlink(fs::path(POPIT_TEST_DIR) / "../assets" / sub, dir / "share/popit/assets" / sub);
    std::string out;
    EXPECT_EQ(run((dir / "bin/popit").string(), "--headless --frames 2 --data-dir '" + (dir / "data").string() + "'",
                  dir / "out.txt", out),
              0)
        << out;
    EXPECT_NE(out.find("Assets from " + (dir / "share/popit/assets").string()), std::string::npos) << out;
    EXPECT_EQ(out.find("font"), std::string::npos) << out;
    fs::remove_all(dir);
}
