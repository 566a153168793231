#include "app/GameLoop.h"

#include <SDL.h>

#include <filesystem>
#include <utility>

#include <malloc.h>

#include "app/GameScenes.h"
#include "app/SdlInput.h"
#include "app/KnownSettings.h"
#include "platform/adkits/AdKits.h"
#include "platform/anim/AnimSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/NullDevice.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WindowDevice.h"
#include "platform/services/Http.h"
#include "platform/services/Settings.h"
#include "platform/services/SettingsKeys.h"
#include "platform/services/SqlitePrefStore.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/HomePictures.h"

namespace {
int g_trimIn = 0;  // frames until the heap gives back what the last scene freed
int g_earlyTrimIn = 0;  // frames until the heap gives back the last scene's objects
constexpr double kTrimInLoadMs = 6;  // a load frame this quick so far has room for the trim (1-3 ms)
int g_sweepIn = 0;  // frames until the caches look again for what the last scene left them
bool g_loaded = false;  // a scene was loaded since the last step's end
}  // namespace

GameLoop::GameLoop(const Options& options) : options_(options) {}

GameLoop::~GameLoop() {
    if (stats_ && stats_->write(options_.frameStats, peakResidentMb(), engine::Texture::peakBytes() / 1048576.0))
        engine::Log::info("Frame stats written to " + options_.frameStats);
    engine::Prefs::store().save();
    HomePictures::uninstall();
    engine::World::reset();
    // Every device closes with the loop: sound, screen, network, the preference file.
    engine::AudioDevice::close();
    engine::Graphics::setDevice(nullptr);
    device_.reset();
    engine::Http::shutdown();
    engine::Prefs::setStore(nullptr);
}

static std::string defaultDataDir() {
    char* p = SDL_GetPrefPath("", "popit");
    std::string dir = p ? p : "./popit-data/";
    SDL_free(p);
    return dir;
}

bool GameLoop::start() {
    if (!options_.settings.empty()) engine::Settings::loadFile(options_.settings);  // warns when it cannot
    CPlayerPrefs::applySettings();
    CPlayerPrefs::prepareAhead(CUtils::KeysAtStart());  // while the store, screen and sound open
    engine::Log::info("Assets from " + engine::Assets::root());
    engine::Random::seed(options_.seed);
    engine::Application::setHeadless(options_.headless);
    engine::UrlOpener::setRecordOnly(options_.headless);

    std::string dir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    engine::Application::setDataDir(dir);
    auto store = std::make_unique<engine::SqlitePrefStore>();
    if (ec || !std::filesystem::is_directory(dir))
        engine::Log::warn("Data folder " + dir + " cannot be made (" + (ec ? ec.message() : "not a folder") +
                          "); progress is kept in memory only");
    else if (!store->open((std::filesystem::path(dir) / "prefs.sqlite").string()))
        engine::Log::warn("Preference file could not be opened; progress is kept in memory only");
    engine::Prefs::setStore(std::move(store));

    if (options_.headless) {
        device_ = std::make_unique<engine::OffscreenDevice>();
    } else {
        engine::WindowOptions w;
        w.width = options_.width;
        w.height = options_.height;
        w.fullscreen = options_.fullscreen;
        auto win = std::make_unique<engine::WindowDevice>(w);
        if (!win->window()) {
            engine::Log::error("No window could be opened; try --headless");
            return false;
        }
        device_ = std::move(win);
    }

    // A frame that draws what the last one did is not drawn again (an idle screen costs nothing).
    device_->setSkipUnchanged(true);
    engine::SceneRenderer::setPaintOffFrame(true);  // no frame waits for a large picture
    engine::Graphics::setDevice(device_.get());
    engine::Audio::init();
    engine::UiSystem::init();
    engine::Input::init();
    engine::AnimSystem::ensure();
    engine::AdKits::init();
    registerGameScenes();
    HomePictures::install();  // a mode's screens hold none of home's pictures
    declareGameSettings();
    engine::Settings::warnUnknownKeys();
    // A scene load frees the last screen's objects, pictures and meshes; without a trim the heap
    // keeps those pages (and the picture threads' arenas theirs) for the rest of the run.
    engine::Scenes::loaded().add([](const std::string&, int) {
        g_trimIn = 30;
        g_earlyTrimIn = 2;
        g_sweepIn = 0;
        g_loaded = true;
        engine::SceneRenderer::sceneLoaded();
        engine::UiRenderer::sceneLoaded();
    });
    engine::Scenes::load(firstScene(options_.makerWorld, options_.makerLevel, options_.makerDir));
    if (!options_.frameStats.empty()) stats_ = std::make_unique<FrameStats>();
    return true;
}

namespace {
double msSince(uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

void GameLoop::step(int64_t dtMicros) {
    const uint64_t start = SDL_GetPerformanceCounter();
    engine::Http::poll();
    engine::World::get().frame(dtMicros);
    holdDraw_ = std::exchange(g_loaded, false);
    if (holdDraw_) engine::World::get().holdShown();
    // Half a second after a load, when the new screen's pictures are painted, the caches let go of
    // what this screen has not drawn; and every two seconds after, of what the last screen's
    // pictures still being painted brought in, until the painting is done.
    const bool first = g_trimIn > 0 && --g_trimIn == 0;
    // The last screen's objects, meshes and pictures went at the load: their pages go back in the
    // load frame itself (its draw waits for the next frame, which has the new screen's first draw
    // to do) when the load left it the time, and what is let go after it (the pictures its last
    // frame held, objects destroyed at the frame's end) in the next; not half a second later, so
    // the screen after a busy one does not start out at its size.
    if (g_earlyTrimIn == 2 && msSince(start) < kTrimInLoadMs) malloc_trim(0);
    if (g_earlyTrimIn > 0 && --g_earlyTrimIn == 0) malloc_trim(0);
    if (first || (g_sweepIn > 0 && --g_sweepIn == 0)) {
        const size_t dropped = engine::SceneRenderer::dropUnused() + engine::UiRenderer::dropUnused();
        if (first) {
            engine::SceneRenderer::releaseScratch();
            device_->releaseScratch();
        }
        if (first || dropped) malloc_trim(0);
        g_sweepIn = dropped || engine::SceneRenderer::picturesPending() ? 120 : 0;
    }
    // The window's own loop draws its frames; a scripted window run draws every one, as a player's
    // window does, so what it shows and measures is play. Headless runs draw only for screenshots;
    // measured, every frame is drawn.
    const bool windowLoop = !options_.headless && options_.script.empty();
    if (!stats_ && (windowLoop || options_.headless)) return;
    if (stats_) {
        stats_->beginFrame(msSince(start));
        stats_->note(engine::Scenes::activeName(), residentMb(), engine::Texture::liveBytes() / 1048576.0);
    }
    if (windowLoop) return;
    if (!options_.headless) SdlInput::answerWindow(dynamic_cast<engine::WindowDevice*>(device_.get()));
    drawFrame();
    if (!stats_) return;
    // Measured runs are paced to 60 frames a second, so that work off the frame gets the time it
    // would have.
    const uint64_t next = start + SDL_GetPerformanceFrequency() / 60;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
}

void GameLoop::drawFrame() {
    if (!std::exchange(holdDraw_, false)) {
        draw();
        return;
    }
    if (stats_) stats_->addDraw(0, false);
}

void GameLoop::draw() {
    const uint64_t start = SDL_GetPerformanceCounter();
    auto& d = *device_;
    d.beginFrame(engine::SceneRenderer::clearColor());
    engine::SceneRenderer::draw(d);
    engine::UiRenderer::draw(d);
    d.endFrame();
    if (stats_) stats_->addDraw(msSince(start), d.lastFramePresented());
}

bool GameLoop::quitRequested() const { return engine::Application::quitRequested(); }
int GameLoop::exitCode() const { return engine::Application::exitCode(); }
