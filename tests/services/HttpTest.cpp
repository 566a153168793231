/*
 * Drives the Http client against a local Python server that is started once for the suite and
 * serves fixed paths as well as files written into a temporary folder. The fixture's tests start
 * requests, call Http::poll() from the test thread until they are done, then read status, code,
 * text or picture from the result. Settings and the log are process-wide, so the fixture resets
 * them around tests. Loading a curl library by name and shrinking a picture in memory are tested
 * without the server.
 */
#include "platform/services/Http.h"

#include "platform/core/Log.h"
#include "platform/services/CurlLibrary.h"
#include "platform/services/PictureDecoder.h"
#include "platform/services/Settings.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on so that the server process
// inherits the test's environment.
extern char** environ;

using namespace engine;
using Status = HttpResult::Status;
namespace fs = std::filesystem;

namespace {
// One python3 server on 127.0.0.1 for the suite, serving files from a temporary folder.
class HttpTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The child's stdout is tied to a pipe, and the one
    // line read from it is the port the server listens on, from which base_ is built. The process
    // id in the folder name keeps parallel runs apart.
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("http-test-" + std::to_string(getpid()));
        fs::create_directories(root_);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Both strings are named locals because argv points into them and they must live until the
        // spawn call returns.
        const std::string script = POPIT_TEST_DIR "/services/http_test_server.py", dir = root_.string();
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), const_cast<char*>(dir.c_str()),
                        nullptr};
        ASSERT_EQ(posix_spawnp(&server_, "python3", &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to go before reading: while it stays open, a
        // server that dies without printing would leave fgets waiting forever instead of returning
        // null.
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[32] = {};
        // Blocks until the server has printed its line, so no request is sent before the port is
        // known.
        ASSERT_NE(fgets(line, sizeof line, in), nullptr) << "test server did not start";
        fclose(in);
        base_ = "http://127.0.0.1:" + std::to_string(std::atoi(line));
    }
    static void TearDownTestSuite() {
        // The client is shut down while the server still runs, so no transfer is left when the
        // server goes away.
        Http::shutdown();
        // server_ starts at 0, and kill(0, ...) would signal the test's whole process group.
        // waitpid then reaps the child before its folder is deleted.
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        fs::remove_all(root_);
    }
    void SetUp() override {
        // Tests count and search log lines, so lines from earlier tests must not remain.
        Log::clear();
        Log::setQuiet(true);
        Settings::clear();
    }
    void TearDown() override { Settings::clear(); }

    // Calls Http::poll() about every 5 ms until all requests are done, and fails after 15 s so
    // that a stuck transfer cannot hang the suite.
    static void waitFor(const std::vector<std::shared_ptr<HttpRequest>>& requests) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        auto allDone = [&] {
            return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->done(); });
        };
        while (!allDone() && std::chrono::steady_clock::now() < deadline) {
            Http::poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(allDone()) << "requests did not finish";
    }

    static std::string url(const std::string& path) { return base_ + path; }

    // Writes a PNG into the served folder with IMG_SavePNG; pixel (x, y) = (x*40, y*80, 200, 255 - x*60).
    static void writePng(const std::string& name, int w, int h) {
        // SDL zeroes a new surface, so the columns past the fourth, which the loop leaves alone,
        // stay transparent black. Stopping there keeps the alpha formula within a byte: 255, 195,
        // 135, 75.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < std::min(w, 4); ++x) {
                // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = static_cast<uint8_t>(x * 40), p[1] = static_cast<uint8_t>(y * 80), p[2] = 200,
                p[3] = static_cast<uint8_t>(255 - x * 60);
            }
        ASSERT_EQ(IMG_SavePNG(s, (root_ / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    // Static because the suite-wide setup and teardown are static and the tests share one server.
    static inline fs::path root_;
    static inline pid_t server_ = 0;
    static inline std::string base_;
};
}  // namespace

TEST_F(HttpTest, TextAnswersAndHttpErrorsKeepTheirBody) {
    // The first test of the suite: nothing has fetched yet, so libcurl is not mapped until now.
    EXPECT_EQ(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr);
    auto hello = Http::getText(url("/hello"));
    auto missing = Http::getText(url("/missing"));
    // Five redirects are still followed; the transport failure test shows that a sixth is not.
    auto redirected = Http::getText(url("/redirect/5"));
    // Starting a request does not complete it, even against a local server; the result arrives
    // through later polls.
    EXPECT_FALSE(hello->done());
    // RTLD_NOLOAD gives a handle only if the library is already mapped. It also takes a reference,
    // which dlclose gives back.
    void* curl = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(curl, nullptr);
    if (curl) dlclose(curl);
    waitFor({hello, missing, redirected});

    EXPECT_EQ(hello->result().status, Status::Ok);
    EXPECT_EQ(hello->result().httpCode, 200);
    EXPECT_EQ(hello->result().text, "hello, pop!");
    // An error answer from the server keeps its code and body, unlike a transport failure, which
    // reports code 0 and no text.
    EXPECT_EQ(missing->result().status, Status::HttpError);
    EXPECT_EQ(missing->result().httpCode, 404);
    EXPECT_EQ(missing->result().text, "no such board");
    EXPECT_TRUE(Log::contains("/missing"));
    EXPECT_EQ(redirected->result().status, Status::Ok);
    EXPECT_EQ(redirected->result().text, "hello, pop!");
}

TEST(CurlLibrary, ALibraryThatCannotServeLeavesDownloadsOffWithALogLine) {
    Log::clear();
    Log::setQuiet(true);
    struct Case {
        const char* soname;
        const char* logged;
    };
    // Two separate ways to fail: a file that cannot be loaded, and a real library that loads but
    // lacks the first curl function looked up.
    for (const Case& c : {Case{"libpopit-no-such-curl.so.4", "cannot load libpopit-no-such-curl.so.4"},
                          Case{"libz.so.1", "libz.so.1 has no curl_global_init"}}) {
        EXPECT_FALSE(CurlLibrary::load(c.soname).has_value()) << c.soname;
        EXPECT_TRUE(Log::contains(c.logged)) << c.soname;
    }
    // One such line for each failed load. The failures do not stick: get() still returns a working
    // table afterwards.
    EXPECT_EQ(Log::count("downloads are off"), 2u);
    EXPECT_NE(CurlLibrary::get(), nullptr);
}

TEST_F(HttpTest, TransportFailuresAreNetworkErrors) {
    // A socket that is bound but not listening: connecting to it is refused, and no other
    // program can take the port while the test runs.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays 0 from the zeroed struct, so the kernel picks a free one at bind; getsockname
    // reads it back and ntohs puts it in host byte order.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/hello";

    // file: is tried both directly and as a redirect target, because a check on the first URL
    // alone would miss the second.
    const std::pair<const char*, std::string> cases[] = {
        {"refused", refused},
        {"six redirects", url("/redirect/6")},
        {"redirect to file:", url("/to-file")},
        {"file: scheme", "file:///etc/hostname"},
        {"ftp: scheme", "ftp://127.0.0.1/"},
        {"not a URL", "no scheme at all"},
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) requests.push_back(Http::getText(c.second));
    waitFor(requests);
    // Closed only after the requests end, as the bound socket is what keeps the port reserved.
    close(sock);
    for (size_t i = 0; i < requests.size(); ++i) {
        const HttpResult& r = requests[i]->result();
        EXPECT_EQ(r.status, Status::NetworkError) << cases[i].first;
        // Code 0 holds even for the redirect cases, where the server did answer: an intermediate
        // 3xx code is not passed on.
        EXPECT_EQ(r.httpCode, 0) << cases[i].first;
        EXPECT_FALSE(r.error.empty()) << cases[i].first;
        EXPECT_TRUE(r.text.empty()) << cases[i].first;
    }
    // At least one line per request; other lines may contain the same text, hence not an exact
    // count.
    EXPECT_GE(Log::count("Http: GET"), requests.size());
}

TEST_F(HttpTest, PollNeverWaitsForASlowServer) {
    auto slow = Http::getText(url("/slow"));
    Http::poll();
    Http::poll();
    EXPECT_FALSE(slow->done());  // a blocking poll would have waited the 2 s out
    int polls = 0;
    // 3000 rounds of at least 5 ms bound the wait at roughly 15 s or more.
    while (!slow->done() && polls < 3000) {
        Http::poll();
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Two seconds at 5 ms a round allow up to 400 polls, so 20 leaves ample room for a slow
    // machine while still catching a poll that blocks.
    EXPECT_GT(polls, 20);
    EXPECT_EQ(slow->result().status, Status::Ok);
    EXPECT_EQ(slow->result().text, "worth the wait");
}

TEST_F(HttpTest, TotalTimeoutComesFromSettings) {
    // One second is shorter than the two the server takes to answer. The value is set before the
    // request is made, and a timeout is reported as a network error.
    Settings::set("http.timeout_s", "1");
    auto slow = Http::getText(url("/slow"));
    waitFor({slow});
    EXPECT_EQ(slow->result().status, Status::NetworkError);
    EXPECT_EQ(slow->result().httpCode, 0);
}

TEST_F(HttpTest, BodiesOverTheCapAreTooLarge) {
    const std::string textCap = std::to_string(Http::kMaxTextBytes);
    const std::string pictureOver = std::to_string(Http::kMaxPictureBytes + 1);
    // The cap is inclusive: exactly kMaxTextBytes is Ok and one byte more is TooLarge. Pictures
    // have a cap of their own, also tested at one byte over.
    auto atCap = Http::getText(url("/bytes/" + textCap));
    auto overByLength = Http::getText(url("/bytes/" + std::to_string(Http::kMaxTextBytes + 1)));
    auto overWhileStreaming = Http::getText(url("/stream/" + std::to_string(4 * Http::kMaxTextBytes)));
    auto pictureByLength = Http::getPicture(url("/bytes/" + pictureOver));
    auto pictureStreaming = Http::getPicture(url("/stream/" + pictureOver));
    waitFor({atCap, overByLength, overWhileStreaming, pictureByLength, pictureStreaming});

    EXPECT_EQ(atCap->result().status, Status::Ok);
    EXPECT_EQ(atCap->result().text.size(), Http::kMaxTextBytes);
    for (const auto& r : {overByLength, overWhileStreaming, pictureByLength, pictureStreaming}) {
        EXPECT_EQ(r->result().status, Status::TooLarge) << r->url();
        // What had arrived before the cap was hit is dropped, so a caller cannot mistake a cut-off
        // body for a whole one.
        EXPECT_TRUE(r->result().text.empty()) << r->url();
    }
}

TEST_F(HttpTest, PngPictureDecodesToRgba) {
    writePng("board.png", 3, 2);
    auto picture = Http::getPicture(url("/files/board.png"));
    waitFor({picture});
    const HttpResult& r = picture->result();
    ASSERT_EQ(r.status, Status::Ok) << r.error;
    EXPECT_EQ(r.httpCode, 200);
    ASSERT_EQ(r.picture.width, 3);
    ASSERT_EQ(r.picture.height, 2);
    // Rows are packed without padding, 24 bytes here, so pixel (x, y) starts at (y * 3 + x) * 4.
    // Pixel (2, 1) is at 20 and holds 80, 80, 200, 135: colour is not multiplied by alpha. The
    // asserts guard this indexing.
    ASSERT_EQ(r.picture.rgba.size(), 3u * 2u * 4u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = &r.picture.rgba[(y * 3 + x) * 4];
            EXPECT_EQ(p[0], x * 40);
            EXPECT_EQ(p[1], y * 80);
            EXPECT_EQ(p[2], 200);
            EXPECT_EQ(p[3], 255 - x * 60);
        }
}

TEST_F(HttpTest, BadPicturesAreRefused) {
    // One pixel over the side limit: a small file can still be TooLarge because of its dimensions.
    writePng("wide.png", Http::kMaxPictureSide + 1, 1);
    writePng("small.png", 8, 8);
    std::ofstream(root_ / "garbage.png") << "this is not a picture at all, only words";
    std::ifstream png(root_ / "small.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), {});
    // The PNG signature and header chunk take 33 bytes, so 40 keep a readable 8 x 8 size but no
    // pixel data. The temporary stream closes at the end of the statement, so the file is complete
    // before it is requested.
    std::ofstream(root_ / "cut.png", std::ios::binary) << bytes.substr(0, 40);

    auto wide = Http::getPicture(url("/files/wide.png"));
    auto garbage = Http::getPicture(url("/files/garbage.png"));
    auto cut = Http::getPicture(url("/files/cut.png"));
    auto missing = Http::getPicture(url("/files/none.png"));
    waitFor({wide, garbage, cut, missing});
    EXPECT_EQ(wide->result().status, Status::TooLarge);
    EXPECT_EQ(garbage->result().status, Status::DecodeError);
    EXPECT_EQ(cut->result().status, Status::DecodeError);
    EXPECT_EQ(missing->result().status, Status::HttpError);
    // The body of a failed picture request is kept as text and not handed to the decoder.
    EXPECT_EQ(missing->result().text, "unknown path");
    for (const auto& r : {wide, garbage, cut}) {
        EXPECT_TRUE(r->result().picture.rgba.empty()) << r->url();
        EXPECT_FALSE(r->result().error.empty()) << r->url();
    }
}

TEST_F(HttpTest, ShutdownEndsPendingRequests) {
    auto slow = Http::getText(url("/slow"));
    Http::poll();
    // Shutdown finishes pending requests as network errors, so nobody holding one waits for an
    // answer that will not come.
    Http::shutdown();
    ASSERT_TRUE(slow->done());
    EXPECT_EQ(slow->result().status, Status::NetworkError);
    // Shutdown is not final: the next request starts the client again, which later tests in this
    // process rely on.
    auto after = Http::getText(url("/hello"));
    waitFor({after});
    EXPECT_EQ(after->result().status, Status::Ok);
}

// Decoding and preparing a picture takes far longer than a frame: both run on the picture thread.
TEST_F(HttpTest, PicturesAreDecodedAndPreparedOffTheMainThread) {
    writePng("tall.png", 8, 64);
    // A default id belongs to no thread, so the first check below proves that the callback ran and
    // the second that it ran elsewhere. The callback writes to this local by reference, so the
    // test must outlast the request.
    std::thread::id preparedOn;
    auto picture = Http::getPicture(url("/files/tall.png"), [&](Picture& p) {
        preparedOn = std::this_thread::get_id();
        // Each side is shrunk on its own, so 8 x 64 becomes 4 x 16 and the proportions change.
        PictureDecoder::shrinkToFit(p, 4, 16);
    });
    waitFor({picture});
    ASSERT_EQ(picture->result().status, Status::Ok) << picture->result().error;
    EXPECT_NE(preparedOn, std::thread::id());
    EXPECT_NE(preparedOn, std::this_thread::get_id());
    EXPECT_EQ(picture->result().picture.width, 4);
    EXPECT_EQ(picture->result().picture.height, 16);
    EXPECT_EQ(picture->result().httpCode, 200);

}

TEST(PictureDecoder, ShrinkToFitAveragesByAlpha) {
    Picture p;
    p.width = 4, p.height = 2;
    // Left half: red beside a fully transparent pixel (which must not darken it); right half: grey.
    const uint8_t rows[2][16] = {{255, 0, 0, 255, 0, 0, 0, 0, 100, 100, 100, 255, 100, 100, 100, 255},
                                 {255, 0, 0, 255, 0, 0, 0, 0, 100, 100, 100, 255, 100, 100, 100, 255}};
    p.rgba.assign(&rows[0][0], &rows[0][0] + sizeof rows);
    // Width halves, so each output pixel averages two neighbours; height 2 is already under 10.
    PictureDecoder::shrinkToFit(p, 2, 10);
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 2) << "a side already small enough is kept";
    // Colour is weighted by alpha: red is (255 * 255 + 0 * 0) / 255 = 255, where a plain average
    // would give about 128. Alpha itself is averaged plainly, 127.5 rounding up to 128.
    EXPECT_EQ((std::vector<int>(p.rgba.begin(), p.rgba.begin() + 8)), (std::vector<int>{255, 0, 0, 128, 100, 100, 100, 255}));
    Picture same = p;
    // Limits larger than the picture leave it untouched; it is not enlarged to fit.
    PictureDecoder::shrinkToFit(same, 180, 180);
    EXPECT_EQ(same.rgba, p.rgba);
}
