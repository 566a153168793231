#include "ads_fixture.h"
#include "http_server.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "ads/LoadCp.h"
#include "ads/PromoPictures.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/NullDevice.h"
#include "platform/services/Http.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"

using namespace engine;

namespace {
// Whatever a remote server may answer, fed to the remote configuration manager and the
// cross-promotion button as the game runs them, frame after frame, against a real local server.
struct BadDocumentsTest : AdsTest {
    static void SetUpTestSuite() {
        ASSERT_TRUE(server_.start()) << "test server did not start";
        server_.put("link.txt", "https://example.com/fine");
        server_.put("status.txt", "2.5");
        // Headers that lie about the size: a huge PNG, a GIF whose frame dwarfs its screen, a huge JPEG.
        std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 21);
        server_.put("lying.png", png + std::string(64, 'x'));
        server_.put("lying.gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00\x2C\x00\x00\x00\x00\x30\x75\x30\x75\x00"
                                             "\x02\x08\x4C\x01\x00\x3B\x00\x00\x00\x00\x00\x3B", 35));
        server_.put("lying.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03\x01\x22\x00", 15) + std::string(64, 'j'));
    }
    static void TearDownTestSuite() {
        Http::shutdown();
        server_.stop();
    }
    void SetUp() override {
        AdsTest::SetUp();
        Graphics::setDevice(&device_);
        // The drip and the silent server end in time-outs; long enough that a busy machine still
        // finishes every other transfer before it.
        Settings::set("http.timeout_s", "5");
        Settings::set("http.connect_timeout_s", "5");
    }
    void TearDown() override {
        AdsTest::TearDown();
        Graphics::setDevice(nullptr);
    }

    // Frames at 60 a second with the transfers polled, until done() or 20 s of real time (a loaded 2-core machine is slow).
    // Returns the frames run; the longest frame goes to the test's record (never asserted).
    int runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int frames = 0;
        double longest = 0;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            const auto start = std::chrono::steady_clock::now();
            Http::poll();
            AdsTest::frames(1);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        RecordProperty("longest_frame_ms", std::to_string(longest));
        return frames;
    }

    static inline LocalHttpServer server_;
    NullDevice device_;
};

struct BadCase {
    const char* label;
    std::string url;
    bool picture;     // served as the entry's picture; otherwise as every text document
    const char* log;  // a line that says what happened
    bool slow;        // answered only by the time-out: frames must run on meanwhile
};
}  // namespace

TEST_F(BadDocumentsTest, NoAnswerCrashesStallsOrOverrunsItsCaps) {
    const std::string big = std::to_string(4 * Http::kMaxTextBytes);
    const BadCase cases[] = {
        {"empty", server_.url("/empty"), false, "ads status '' is not a decimal number", false},
        {"huge with a length", server_.url("/bytes/" + big), false, "body larger than", false},
        {"huge without a length", server_.url("/stream/" + big), false, "body larger than", false},
        {"gzip bomb", server_.url("/gzip-bomb"), false, "body larger than", false},
        {"binary", server_.url("/binary"), false, "is not a decimal number", false},
        {"one byte a second", server_.url("/drip"), false, "timed out", true},
        {"404", server_.url("/missing"), false, "HTTP 404", false},
        {"500", server_.url("/status/500"), false, "HTTP 500", false},
        {"redirect loop", server_.url("/loop"), false, "redirects followed", false},
        {"redirect to file://", server_.url("/to-file"), false, "Protocol \"file\"", false},
        {"never answering", server_.url("/never"), false, "timed out", true},
        {"connection refused", LocalHttpServer::refusedUrl(), false, "onnect", false},
        {"100 KB address", server_.url("/hello?" + std::string(100 * 1024, 'a')), false, "Http: GET", false},
        {"lying PNG header", server_.file("lying.png"), true, "larger than 4096x4096", false},
        {"lying GIF header", server_.file("lying.gif"), true, "30000x30000", false},
        {"lying JPEG header", server_.file("lying.jpg"), true, "larger than 4096x4096", false},
        {"picture that is text", server_.file("link.txt"), true, "not a PNG, JPEG or GIF", false},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        World::reset();
        PromoPictures::forget();
        PromoLinks::forget();
        Log::clear();
        auto* m = World::get().create("cpManager")->addComponent<cpManager>();
        m->isAdBackendCall = true;
        m->AdsStatusLink = c.picture ? server_.file("status.txt") : c.url;
        m->bannerAdLink = c.picture ? server_.file("status.txt") : c.url;
        m->AdsVersionID = 3.0f;
        cpManager::Links entry;
        entry.TextUrl = c.picture ? server_.file("link.txt") : c.url;
        entry.ImageUrl = c.picture ? c.url : "";
        m->_links = {entry};
        SceneObject* holder = World::get().create("LoadCp");
        auto* cp = holder->addComponent<LoadCp>();
        cp->YourRawImage = World::get().create("CpImage", holder)->addComponent<RawImage>();

        const int frames = runUntil([&] { return Log::contains(c.log); });
        EXPECT_TRUE(Log::contains(c.log)) << "no log line with '" << c.log << "'";
        if (c.slow) {
            EXPECT_GE(frames, 30) << "frames ran on while the server took its time";
        }
        int more = 0;
        runUntil([&] { return ++more > 20; });  // the other requests of the same address finish too
        // Caps held: no body past its cap, no picture past its drawn size, log lines short.
        EXPECT_LE(m->getAdsStatus.size(), Http::kMaxTextBytes);
        EXPECT_LE(m->getBannerStatus.size(), Http::kMaxTextBytes);
        if (m->_links[0].Link) {
            EXPECT_LE(m->_links[0].Link->size(), Http::kMaxTextBytes);
        }
        if (c.picture) {
            EXPECT_FALSE(m->_links[0].CpTexture) << "a lying picture shows nothing";
        }
        if (!c.picture) {
            EXPECT_EQ(m->AdsVersionID, 3.0f) << "a bad status keeps the previous version";
        }
        for (const std::string& line : Log::lines()) {
            EXPECT_LT(line.size(), 600u) << line.substr(0, 80);
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return ch == '\0' || ch == '\x1b'; }));
        }
    }
}
