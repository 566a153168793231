#include "shell/HomePictures.h"

#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "shell/Icons.h"
#include "shell/Look.h"
#include "shell/LoadWait.h"
#include "shell/Pictures.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"

using engine::Color;

namespace HomePictures {
namespace {
constexpr int kHexPixels = 320;

// Whose picture it is: the opening's, home's, the mode selection's, the board selection's and the
// board's (their loading card), or the other modes' (painted ahead for them, never let go here).
// Also the screens a scene is.
enum class Screen { Opening, Home, ModeSelection, Boards, Mode };
using PictureBaker::Picture;
struct Entry {
    Screen screen;
    Picture picture;
    bool modesToo = false;  // a mode's screens show it as well: never let go here
};

Entry board(Screen s, float size, int rows, int cols, Color body) {
    PopitPictureLook look = SceneKit::popitLook(engine::UiPlace::center({size, size}), rows, cols, body);
    return {s, {popitPictureKey(look), [look] { return paintPopitPicture(look); }}};
}
Entry icon(Screen s, Icon i, bool modesToo = false) {
    const int px = SceneKit::iconPixels(engine::UiPlace::center({150, 150}));
    return {s, {iconKey(i, px), [i, px] { return paintIcon(i, px, Color::white()); }}, modesToo};
}

// In the order they are first needed: the logo shows on the first frame, home about 5 s on.
const std::vector<Entry>& all() {
    static const std::vector<Entry> list = [] {
        std::vector<Entry> l;
        l.push_back(board(Screen::Opening, 520, 4, 4, Look::Panel));
        for (Icon i : {Icon::Speaker, Icon::Note, Icon::Star, Icon::Grid, Icon::Heart, Icon::SpeakerOff, Icon::NoteOff})
            l.push_back(icon(Screen::Home, i));
        l.push_back(board(Screen::Home, 640, 5, 5, Look::Panel));
        l.push_back(board(Screen::ModeSelection, 300, 4, 4, Look::Panel));
        l.push_back(board(Screen::ModeSelection, 300, 3, 3, Look::Panel));
        l.push_back(board(Screen::ModeSelection, 140, 1, 1, Look::Lemon));
        l.push_back(board(Screen::ModeSelection, 150, 2, 2, Look::Panel));
        l.push_back(board(Screen::ModeSelection, 150, 2, 2, Look::Lemon));
        l.push_back({Screen::ModeSelection, {hexClusterKey(kHexPixels), [] { return paintHexCluster(kHexPixels); }}});
        l.push_back(icon(Screen::ModeSelection, Icon::Back, true));
        for (Icon i : {Icon::Home, Icon::Replay, Icon::Next, Icon::Pause}) l.push_back(icon(Screen::Mode, i));
        l.push_back(board(Screen::Boards, 460, 4, 4, Look::Panel));  // the board's loading card
        l.push_back(board(Screen::Home, 230, 3, 3, Look::Track));  // the consent card
        return l;
    }();
    return list;
}

Screen screenOf(const std::string& scene) {
    if (scene == SceneNames::Opening) return Screen::Opening;
    if (scene == SceneNames::Home) return Screen::Home;
    if (scene == SceneNames::ModeSelection) return Screen::ModeSelection;
    if (scene == SceneNames::MainMenu || scene == SceneNames::Board) return Screen::Boards;
    return Screen::Mode;
}

// Whether the picture stays while screen `s` is up: it is that screen's or one a tap from it needs.
bool keptOn(const Entry& e, Screen s) {
    if (e.modesToo) return true;
    switch (e.screen) {
        case Screen::Opening: return s == Screen::Opening;
        case Screen::Home:
        case Screen::ModeSelection: return s == Screen::Opening || s == Screen::Home || s == Screen::ModeSelection;
        case Screen::Boards: return s != Screen::Mode;
        case Screen::Mode: return true;
    }
    return true;
}

LoadWait g_wait(kMostFrames, kFrameShareMs);
int g_loadedListener = -1;
}  // namespace

std::vector<Picture> shownOn(const std::string& scene) {
    std::vector<Picture> out;
    const Screen s = screenOf(scene);
    if (s == Screen::Mode) return out;
    for (const Entry& e : all())
        if (e.screen == s) out.push_back(e.picture);
    return out;
}

void bakeAhead() {
    for (const Entry& e : all()) PictureBaker::request(e.picture.key, e.picture.paint);
}

void loaded(const std::string& scene) {
    const Screen s = screenOf(scene);
    for (const Entry& e : all()) {
        if (!keptOn(e, s)) PictureBaker::letGo(e.picture.key);
        // Home and the mode selection paint ahead again what a tap from them shows.
        else if (s == Screen::Home || s == Screen::ModeSelection) PictureBaker::request(e.picture.key, e.picture.paint);
    }
}

size_t heldBytesBeside(const std::string& scene) {
    const Screen s = screenOf(scene);
    size_t n = 0;
    for (const Entry& e : all())
        if (!keptOn(e, s)) n += PictureBaker::heldBytes(e.picture.key);
    return n;
}

bool readyToLoad(const std::string& scene) {
    // The opening's logo fades in: the game's first frame waits for nothing.
    return screenOf(scene) == Screen::Opening || g_wait.ready(scene, shownOn(scene));
}

void install() {
    if (g_loadedListener >= 0) return;
    // At the load, once the last screen's objects are gone: the load frame's own reading is lower.
    g_loadedListener = engine::Scenes::loaded().add([](const std::string& scene, int) { loaded(scene); });
    engine::World::get().setLoadGate([](int index) { return readyToLoad(engine::Scenes::nameOf(index)); });
}

void uninstall() {
    if (g_loadedListener < 0) return;
    engine::Scenes::loaded().remove(g_loadedListener);
    g_loadedListener = -1;
    engine::World::get().setLoadGate(nullptr);
    g_wait.reset();
}
}  // namespace HomePictures
