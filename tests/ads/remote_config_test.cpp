/*
 * Runs the remote configuration manager and the cross-promotion button against a local web server,
 * from the download to the texture, the link and the ad gates. The manager owns the entries; the
 * button reads its entry by index and writes what it fetches back there, so both share one link
 * and one texture. Tests fill in the manager's fields before a frame runs, then poll transfers and
 * step frames until the awaited result is there. Pictures become textures of a null device, so no
 * graphics hardware is needed.
 */
#include "ads_fixture.h"
#include "http_server.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "ads/LoadCp.h"
#include "ads/PromoPicture.h"
#include "ads/RemoteText.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/NullDevice.h"
#include "platform/services/Http.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "shell/Keys.h"

using namespace engine;

namespace {
// Remote documents served by a real server on 127.0.0.1; pictures become textures of a null device.
struct RemoteTest : AdsTest {
    // Runs once for RemoteTest and once more for AdsStatusGate, which inherits it, so the shared
    // server object must stand being started again after a stop.
    static void SetUpTestSuite() {
        ASSERT_TRUE(server_.start()) << "test server did not start";
        server_.put("status_25.txt", "2.5");
        server_.put("status_words.txt", "two and a half");
        server_.put("banner_True.txt", "True");
        server_.put("link.txt", "https://example.com/more-pop");
        server_.put("link_file.txt", "file:///etc/passwd");
        server_.put("link_echo.txt", "https://example.com/echoed\n");
        server_.put("link_crlf.txt", "https://example.com/typed \r\n \r\n");
        server_.put("bad.png", "this is not a picture");
        // The sides differ, 3 by 2, so a mix-up of width and height would show in the texture
        // checks.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 120, 150, 255));
        ASSERT_EQ(IMG_SavePNG(s, (server_.root() / "pic.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    static void TearDownTestSuite() {
        // Transfers end before the server that they talk to goes away.
        Http::shutdown();
        server_.stop();
    }
    void SetUp() override {
        AdsTest::SetUp();
        Graphics::setDevice(&device_);
    }
    void TearDown() override {
        AdsTest::TearDown();  // textures go with the world before their device
        Graphics::setDevice(nullptr);
    }

    // Steps frames, polling the transfers the way the game loop does, until done() or 15 s.
    static bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Http::poll();
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The fields are set after addComponent but before the next frame, which is when the manager
    // begins its downloads. A caller that wants entries in that first walk must add them before it
    // steps a frame.
    static cpManager* manager(bool backend, const std::string& appVersion, const std::string& adsStatus,
                              const std::string& banner = server_.file("banner_True.txt")) {
        auto* m = World::get().create("cpManager")->addComponent<cpManager>();
        m->isAdBackendCall = backend;
        m->appVersion = appVersion;
        m->AdsStatusLink = adsStatus;
        m->bannerAdLink = banner;
        m->AdsVersionID = 3.0f;  // the value set in the scene until a download replaces it
        return m;
    }
    static cpManager::Links entry(const std::string& text, const std::string& image) {
        cpManager::Links l;
        l.name = "entry";
        l.TextUrl = text;
        l.ImageUrl = image;
        return l;
    }

    static inline LocalHttpServer server_;
    NullDevice device_;
};

// An app version with the number it must be read as and whether ads must then be on, given a
// downloaded status of 2.5.
struct VersionCase {
    const char* appVersion;
    float versionID;
    bool adsOn;
};
// GoogleTest finds this by the argument's namespace and prints the version in place of the
// struct's raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << "app version " << c.appVersion; }

struct AdsStatusGate : RemoteTest, ::testing::WithParamInterface<VersionCase> {};
}  // namespace

// Ads go off where the app's version equals the downloaded 2.5. They stay on for 2.4, and for
// 1.2.3, which is no decimal and leaves the version at 0.
TEST_P(AdsStatusGate, RemoteVersionAgainstTheAppVersion) {
    const VersionCase& c = GetParam();
    cpManager* m = manager(true, c.appVersion, server_.file("status_25.txt"));
    // The two downloads may finish in either order, so the wait covers both bodies.
    ASSERT_TRUE(runUntil([&] { return !m->getAdsStatus.empty() && !m->getBannerStatus.empty(); }));
    EXPECT_EQ(m->getAdsStatus, "2.5");
    EXPECT_FLOAT_EQ(m->AdsVersionID, 2.5f);
    EXPECT_FLOAT_EQ(m->versionID, c.versionID);
    EXPECT_EQ(AdCalls::IsAdEnabled(), c.adsOn);
    EXPECT_TRUE(AdCalls::IsBannerEnabled());
    EXPECT_TRUE(Log::contains("ISADENALBLE"));
    // A version that is no plain decimal stays 0, says so, and the downloads still run.
    EXPECT_EQ(Log::contains("app version '" + std::string(c.appVersion) + "' is not a decimal number"), c.versionID == 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, AdsStatusGate,
                         ::testing::Values(VersionCase{"2.5", 2.5f, false}, VersionCase{"2.4", 2.4f, true},
                                           VersionCase{"1.2.3", 0.0f, true}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             // GoogleTest allows letters, digits and underscores in a parameter
                             // name, so "2.5" becomes App2_5.
                             std::string name = std::string("App") + info.param.appVersion;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// The text of the status is stored as it came, but a body that is no number does not touch
// AdsVersionID, which stays at the 3.0 set by manager().
TEST_F(RemoteTest, AdsStatusThatIsNoNumberKeepsThePreviousValue) {
    cpManager* m = manager(true, "2.4", server_.file("status_words.txt"), server_.url("/missing"));
    ASSERT_TRUE(runUntil([&] { return !m->getAdsStatus.empty() && !m->getBannerStatus.empty(); }));
    EXPECT_EQ(m->getAdsStatus, "two and a half");
    EXPECT_FLOAT_EQ(m->AdsVersionID, 3.0f);
    EXPECT_TRUE(Log::contains("ads status 'two and a half' is not a decimal number"));
    EXPECT_EQ(m->getBannerStatus, "no such board") << "an HTTP error's body is used like any other";
    EXPECT_FALSE(AdCalls::IsBannerEnabled());
}

TEST_F(RemoteTest, StatusDownloadsThatFindNoServerUseAnEmptyBody) {
    cpManager* m = manager(true, "2.4", LocalHttpServer::refusedUrl(), LocalHttpServer::refusedUrl());
    // Both bodies stay empty here, so there is no string to wait for. The two log lines of the
    // failed requests mark the end, and two more frames let the manager take the results in.
    ASSERT_TRUE(runUntil([&] { return Log::count("Http: GET") >= 2; }));
    frames(2);
    EXPECT_TRUE(Log::contains("ads status '' is not a decimal number"));
    EXPECT_FLOAT_EQ(m->AdsVersionID, 3.0f);
    EXPECT_EQ(m->getBannerStatus, "");
    // An unreachable server acts differently on the two gates: ads stay on because the old 3.0
    // still stands against 2.4, while banners go off because an empty body is not "True".
    EXPECT_TRUE(AdCalls::IsAdEnabled());
    EXPECT_FALSE(AdCalls::IsBannerEnabled());
}

TEST_F(RemoteTest, EntryWalkStoresBodiesAndPicturesAndGoesOnPastFailures) {
    const std::string refused = LocalHttpServer::refusedUrl();
    cpManager* m = manager(false, "2.4", server_.file("status_25.txt"));
    // One entry for each kind of failure: a 404 text with a good picture, two refused connections,
    // and a good link with a picture that does not decode.
    m->_links = {entry(server_.url("/missing"), server_.file("pic.png")), entry(refused, refused),
                 entry(server_.file("link.txt"), server_.file("bad.png"))};
    // A picture that fails to decode sets no field, so the log line naming it is the sign that its
    // download is over.
    ASSERT_TRUE(runUntil([&] { return m->_links[2].Link.has_value() && Log::count("bad.png") > 0; }));
    frames(2);
    EXPECT_EQ(m->_links[0].Link, "no such board") << "a 404 page's body becomes the link";
    ASSERT_TRUE(m->_links[0].CpTexture);
    EXPECT_EQ(m->_links[0].CpTexture->width(), 3);
    EXPECT_EQ(m->_links[0].CpTexture->height(), 2);
    EXPECT_FALSE(m->_links[1].Link.has_value()) << "a refused connection leaves the entry empty";
    EXPECT_FALSE(m->_links[1].CpTexture);
    EXPECT_EQ(m->_links[2].Link, "https://example.com/more-pop");
    EXPECT_FALSE(m->_links[2].CpTexture) << "a body that does not decode is no picture";
    EXPECT_TRUE(Log::contains("https://example.com/more-pop"));
    // The remote switches are off: the status was never fetched and the gates stay open.
    EXPECT_EQ(m->getAdsStatus, "");
    // The app version is "2.4" here too, but it is not read into versionID while the remote switch
    // is off.
    EXPECT_EQ(m->versionID, 0.0f);
    EXPECT_TRUE(AdCalls::IsAdEnabled());
    EXPECT_TRUE(AdCalls::IsBannerEnabled());
}

namespace {
// The home scene's cross-promotion button: a raw image carrying the button, and a badge under it.
LoadCp* crossPromotionButton(int cpId) {
    SceneObject* holder = World::get().create("LoadCp");
    // The holder stays inactive until its image, button and badge are in place, so that LoadCp
    // does not start on a half-built object.
    holder->setActive(false);
    auto* cp = holder->addComponent<LoadCp>();
    cp->CpID = cpId;
    SceneObject* image = World::get().create("CpImage", holder);
    cp->YourRawImage = image->addComponent<RawImage>();
    // The button starts disabled and the badge hidden, so a test that finds them on knows that
    // LoadCp did it.
    image->addComponent<Button>()->interactable = false;
    World::get().create("Badge", image)->setActive(false);
    holder->setActive(true);
    return cp;
}
}  // namespace

TEST_F(RemoteTest, ButtonWithItsEntryDownloadedShowsItOnItsFirstFrame) {
    cpManager* m = manager(false, "2.4", "");
    m->_links = {entry("", "")};
    // Texture and link are filled in by hand, so the button has nothing to wait for and one frame
    // must be enough.
    m->_links[0].CpTexture = device_.createTexture(RgbaImage(4, 4));
    m->_links[0].Link = "https://example.com/ours";
    LoadCp* cp = crossPromotionButton(0);
    frames(1);
    EXPECT_TRUE(cp->YourRawImage->enabled());
    EXPECT_EQ(cp->YourRawImage->texture, m->_links[0].CpTexture);
    EXPECT_TRUE(cp->YourRawImage->object().getComponent<Button>()->interactable);
    EXPECT_TRUE(cp->YourRawImage->object().findChild("Badge")->activeSelf());
    EXPECT_EQ(cp->link, "https://example.com/ours");
    cp->OpenLink();
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{"https://example.com/ours"});
    EXPECT_TRUE(Log::contains("link is https://example.com/ours"));
}

TEST_F(RemoteTest, ButtonFetchesWhatIsMissingIntoTheManagersEntry) {
    cpManager* m = manager(false, "2.4", "");
    // This frame uses up the manager's walk on an empty list. The entry added next can then be
    // fetched only by the button, which is the path under test.
    frames(1);  // the manager's own walk finds no entries yet
    m->_links = {entry(server_.file("link.txt"), server_.file("pic.png"))};
    LoadCp* cp = crossPromotionButton(0);
    cp->OpenLink();  // before the link arrived: nothing to open
    EXPECT_TRUE(UrlOpener::opened().empty());
    frames(1);
    EXPECT_FALSE(cp->YourRawImage->enabled()) << "hidden until its picture is there";
    ASSERT_TRUE(runUntil([&] { return m->_links[0].Link && m->_links[0].CpTexture; }));
    EXPECT_TRUE(cp->YourRawImage->enabled());
    EXPECT_EQ(cp->YourRawImage->texture, m->_links[0].CpTexture);
    cp->OpenLink();
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{"https://example.com/more-pop"});
}

TEST_F(RemoteTest, DownloadedLinkThatIsNoWebAddressIsNotOpened) {
    cpManager* m = manager(false, "2.4", "");
    m->_links = {entry(server_.file("link_file.txt"), "")};
    LoadCp* cp = crossPromotionButton(0);
    ASSERT_TRUE(runUntil([&] { return m->_links[0].Link.has_value(); }));
    // The four refused links are a local file, a store address, a script and a web address short
    // of one slash. A market address is fine for the app's own rate button but not when it comes
    // from a download. The entry is changed between calls, so OpenLink has to read it anew at each
    // tap.
    for (const char* link : {"file:///etc/passwd", "market://details?id=x", "javascript:alert(1)", "https:/"}) {
        m->_links[0].Link = link;
        cp->OpenLink();
    }
    // The scheme is matched without regard to case, and the address is opened exactly as written.
    m->_links[0].Link = "HTTPS://example.com/upper";
    cp->OpenLink();
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{"HTTPS://example.com/upper"});
    EXPECT_EQ(Log::count("not a web address"), 4u);
}

// A 4096 x 4096 picture froze the game twice a start: the manager and the button each downloaded
// it, and decoding and framing all its pixels ran in the frame.
TEST_F(RemoteTest, EntryIsDownloadedOnceAndItsPictureArrivesAtItsDrawnSize) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4096, 4096, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 120, 200, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (server_.root() / "big.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    cpManager* m = manager(false, "2.4", "");
    // The server counts requests by file name, so this test needs a name that no other test asks
    // for. The shared link.txt could already have been counted.
    server_.put("link_once.txt", "https://example.com/once");
    m->_links = {entry(server_.file("link_once.txt"), server_.file("big.png"))};
    LoadCp* cp = crossPromotionButton(0);  // starts in the same frame as the manager's walk
    ASSERT_TRUE(runUntil([&] { return m->_links[0].CpTexture && cp->YourRawImage->enabled() && m->_links[0].Link; }));
    EXPECT_EQ(cp->YourRawImage->texture, m->_links[0].CpTexture) << "one texture for both";
    // The 4096-pixel source must have been scaled down before it became a texture, so the size is
    // compared with the drawn side and not with the file's.
    EXPECT_EQ(m->_links[0].CpTexture->width(), PromoPictures::kDrawnSide);
    EXPECT_EQ(m->_links[0].CpTexture->height(), PromoPictures::kDrawnSide);
    for (const char* name : {"big.png", "link_once.txt"}) {
        auto hits = Http::getText(server_.url(std::string("/hits/") + name));
        ASSERT_TRUE(runUntil([&] { return hits->done(); }));
        EXPECT_EQ(hits->result().text, "1") << name << ": each address is downloaded once a run";
    }
}

// `echo URL > link.txt` ends the body in a newline; the opener refused such a link.
TEST_F(RemoteTest, LinkDocumentEndingInALineEndIsOpened) {
    cpManager* m = manager(false, "2.4", "");
    m->_links = {entry(server_.file("link_echo.txt"), ""), entry(server_.file("link_crlf.txt"), "")};
    LoadCp* first = crossPromotionButton(0);
    ASSERT_TRUE(runUntil([&] { return m->_links[0].Link && m->_links[1].Link; }));
    // The whole tail " \r\n \r\n" goes, not just one line end. Spaces at the start or inside stay,
    // as the last check shows.
    EXPECT_EQ(m->_links[1].Link, "https://example.com/typed");
    first->OpenLink();
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{"https://example.com/echoed"});
    EXPECT_EQ(RemoteText::linkOf("\n https://example.com/a b \n"), "\n https://example.com/a b") << "only the end is trimmed";
}

TEST_F(RemoteTest, SwitchedOffHidesTheButtonAndFetchesNothing) {
    // Stored before the manager and the button exist, so both find the switch-off when they start.
    Prefs::store().setInt(Keys::removeads, 1);
    cpManager* m = manager(false, "2.4", "");
    frames(1);  // the manager's own walk finds no entries
    m->_links = {entry(server_.file("link.txt"), server_.file("pic.png"))};
    LoadCp* cp = crossPromotionButton(0);
    frames(1);
    EXPECT_FALSE(cp->object().activeSelf());
    // There is no event to wait for when nothing should happen. The test gives a wrong download
    // 400 ms of real time to arrive, and the result of runUntil does not matter.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    runUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_FALSE(m->_links[0].Link.has_value());
    EXPECT_FALSE(m->_links[0].CpTexture);
}

TEST_F(RemoteTest, ButtonWithoutItsEntrySaysSo) {
    manager(false, "2.4", "");
    // Index 3 lies past the end of an empty list. The button must log that and leave OpenLink
    // without effect, not read beyond the entries.
    LoadCp* cp = crossPromotionButton(3);
    frames(1);
    EXPECT_TRUE(Log::contains("no cross-promotion entry 3"));
    cp->OpenLink();
    EXPECT_TRUE(UrlOpener::opened().empty());
}

TEST(PromoPicture, RoundedCornersAndAWhiteRimLeaveTheMiddleAlone) {
    Picture square;
    square.width = square.height = 40;
    // One opaque colour everywhere, so any pixel that differs afterwards was changed by the
    // framing.
    for (int i = 0; i < 40 * 40; ++i) square.rgba.insert(square.rgba.end(), {200, 40, 60, 255});
    RgbaImage out = PromoPicture::framed(square);
    ASSERT_EQ(out.width, 40);
    // Index 3 is alpha: the corners must be fully transparent, checked at two opposite ends.
    EXPECT_EQ(out.at(0, 0)[3], 0) << "corner cut away";
    EXPECT_EQ(out.at(39, 39)[3], 0);
    const uint8_t* middle = out.at(20, 20);
    EXPECT_EQ((std::vector<int>{middle[0], middle[1], middle[2], middle[3]}), (std::vector<int>{200, 40, 60, 255}));
    // Halfway along an edge, away from the rounded corners, so this pixel shows the rim's colour.
    const uint8_t* rim = out.at(0, 20);
    EXPECT_EQ((std::vector<int>{rim[0], rim[1], rim[2]}), (std::vector<int>{255, 255, 255}));
}
