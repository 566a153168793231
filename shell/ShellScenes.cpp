/*
 * Builds the opening, home and mode selection screens from SceneKit's pieces and puts them in the
 * build list together with placeholder rooms. Register stores the builder functions, which run
 * when their scene is loaded. A builder makes the screen first, then the controller that refers to
 * the persistent holder, then the content, with the dialog layer near the end on home and mode
 * selection. The ads code takes part through the two hooks kept by SetExtras, which therefore must
 * be set before the opening or home scene is built.
 */
#include "shell/ShellScenes.h"

#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/ButtonGotoScene.h"
#include "shell/ButtonMusicToggle.h"
#include "shell/ButtonPlay.h"
#include "shell/ButtonSoundToggle.h"
#include "shell/FirstSceneController.h"
#include "shell/HomeController.h"
#include "shell/HomePictures.h"
#include "shell/Look.h"
#include "shell/ModeScript.h"
#include "shell/PictureFadeIn.h"
#include "shell/Pictures.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"
#include "shell/SpashScreen.h"

using namespace engine;

namespace ShellScenes {

namespace {
// Shared by the first request for the hexagon picture and the later fetch, so both ask for the
// same size.
constexpr int kHexPixels = 320;

Extras& extras() {
    static Extras e;
    return e;
}
}  // namespace

// Replaces both hooks together; a hook left empty is skipped by the builders.
void SetExtras(Extras e) { extras() = std::move(e); }

void BakeAhead() { HomePictures::bakeAhead(); }

void BuildOpening() {
    // Comes first so that painting is under way on the picture thread before the logo below is
    // asked for.
    BakeAhead();
    SceneObject* canvas = SceneKit::screen(SceneNames::Opening, Look::Background);
    SceneKit::controller(canvas, "Splash");
    SceneKit::title(canvas, "Pop It!", "Fidget Party", 420);
    SceneKit::popitPicture(canvas, "Logo", UiPlace::center({520, 520}, {0, 40}), 4, 4, Look::Panel);
    SceneObject* bar = makeProgressBar(canvas, "ProgressBar", UiPlace::at({0.5f, 0}, {0, 420}, {800, 64}), Look::Track,
                                       Look::Coral, 0);
    SceneObject* pct = makeText(canvas, "LoadingText", "0%", Look::Body, Look::Ink, HAlign::Center,
                                UiPlace::at({0.5f, 0}, {0, 330}, {400, 80}));
    SceneObject* ads = World::get().create("AdsSetup");
    // Made inactive before it is handed over, so that components the hook adds do not start yet;
    // SpashScreen gets it as adsScript.
    ads->setActive(false);
    auto* splash = World::get().create("SpashScreen")->addComponent<SpashScreen>();
    // Depends on makeProgressBar naming its moving part "Fill".
    splash->fillBar = bar->findChild("Fill")->getComponent<Image>();
    splash->loadingText = pct->getComponent<Text>();
    splash->adsScript = ads;
    // Runs last, when the splash already holds its bar, text and ads object.
    if (extras().opening) extras().opening(ads);
}

void BuildHome() {
    SceneObject* canvas = SceneKit::screen(SceneNames::Home, Look::Background);
    // Set through component() so that the holder and the scene name are in place before
    // HomeController's creation hook runs. This controller takes the place of the plain one from
    // SceneKit::controller.
    auto* home = SceneKit::component<HomeController>("HomeController", nullptr, [](HomeController& h) {
        h.donotDestroyOnLoad = SceneKit::holder();
        h.sceneName = SceneNames::Home;
    });
    World::get().create("FirstSceneController")->addComponent<FirstSceneController>();

    // Groups the scene's own content apart from the dialogs, so that the home hook can be given it
    // as one object.
    SceneObject* content = makeGroup(canvas, "Game", UiPlace::fill());
    SceneKit::title(content, "Pop It!", "Fidget Party", 220);
    SceneKit::popitPicture(content, "Board", UiPlace::center({640, 640}, {0, 170}), 5, 5, Look::Panel);

    SceneObject* play = makeButton(content, "ButtonPlay", "PLAY", UiPlace::at({0.5f, 0}, {0, 560}, {720, 200}),
                                   Look::Coral, nullptr);
    play->findChild("Label")->getComponent<Text>()->fontSize = 96;
    play->addComponent<ButtonPlay>()->changePlayBtn = true;

    // A row of round buttons along the bottom.
    const float y = 250, step = 190;
    // Five places centred on the screen: slot 0 lies at x = -380, slot 2 at 0 and slot 4 at 380. A
    // step of 190 with buttons 150 wide leaves gaps of 40.
    auto slot = [&](int i) { return UiPlace::at({0.5f, 0}, {(i - 2) * step, y}, {150, 150}); };
    SceneObject* snd = SceneKit::roundButton(content, "ButtonSoundToggle", Icon::Speaker, slot(0), Look::Sky);
    auto* st = snd->addComponent<ButtonSoundToggle>();
    // The toggles swap the sprite inside the button, so both versions must have the same pixel
    // size as the icon that roundButton drew. The slots are equal in size, so one value serves for
    // sound and music.
    const int icon = SceneKit::iconPixels(slot(0));  // painted ahead: these only upload
    st->on = iconTexture(Icon::Speaker, icon);
    st->off = iconTexture(Icon::SpeakerOff, icon);
    st->image = snd->findChild("Icon")->getComponent<Image>();
    SceneObject* mus = SceneKit::roundButton(content, "ButtonMusicToggle", Icon::Note, slot(1), Look::Lavender);
    auto* mt = mus->addComponent<ButtonMusicToggle>();
    mt->on = iconTexture(Icon::Note, icon);
    mt->off = iconTexture(Icon::NoteOff, icon);
    mt->image = mus->findChild("Icon")->getComponent<Image>();
    SceneKit::roundButton(content, "ButtonRate", Icon::Star, slot(2), Look::Lemon);
    SceneKit::roundButton(content, "ButtonMoreGames", Icon::Grid, slot(3), Look::Mint);
    // The click may come after the controller is gone, so the handler holds a Ref and tests it.
    Ref<HomeController> hc = home;
    SceneKit::roundButton(content, "SocialButton", Icon::Heart, slot(4), Look::Peach, [hc] {
        if (hc) hc->OnClick(HomeController::FACEBOOK);
    });
    SceneKit::dialogs(canvas);
    if (extras().home) extras().home(canvas, content);
}

namespace {
// Makes a large button with its own label at the bottom, leaving the upper part free for a picture
// that the caller adds as a child. The cards stand at x = -250 and 250 with a width of 470, so 30
// stays free between columns; rows at 200 and -420 with a height of 560 leave 60.
SceneObject* modeCard(SceneObject* parent, const std::string& name, const std::string& label, Vec2 pos, Color color,
                      std::function<void()> onClick) {
    SceneObject* card = makeButton(parent, name, "", UiPlace::at({0.5f, 0.5f}, pos, {470, 560}), color, std::move(onClick));
    card->getComponent<Image>()->cornerRadius = 60;
    SceneObject* text = makeText(card, "Label", label, 56, Color::white(), HAlign::Center,
                                 UiPlace::at({0.5f, 0}, {0, 70}, {440, 90}));
    text->getComponent<Text>()->bold = true;
    return card;
}
}  // namespace

void BuildModeSelection() {
    SceneObject* canvas = SceneKit::screen(SceneNames::ModeSelection, Look::BackgroundAlt);
    SceneKit::controller(canvas, SceneNames::ModeSelection);
    auto* modes = World::get().create("ModeScript")->addComponent<ModeScript>();
    Ref<ModeScript> m = modes;
    // Overrides the size that title() worked out from the text's length.
    SceneKit::title(canvas, "Choose a game", "", 300)->getComponent<Text>()->fontSize = Look::Heading + 12;

    SceneObject* pop = modeCard(canvas, "popItMode", "Pop It", {-250, 200}, Look::Coral, [m] { if (m) m->popItMode(); });
    SceneKit::popitPicture(pop, "Picture", UiPlace::at({0.5f, 1}, {0, -200}, {300, 300}), 4, 4, Look::Panel);

    SceneObject* puzzle = modeCard(canvas, "popItPuzzleMode", "Puzzle", {250, 200}, Look::Sky,
                                   [m] { if (m) m->popItPuzzleMode(); });
    SceneObject* pp = SceneKit::popitPicture(puzzle, "Picture", UiPlace::at({0.5f, 1}, {0, -200}, {300, 300}), 3, 3, Look::Panel);
    // One piece lifted out of the board.
    SceneKit::popitPicture(pp, "Piece", UiPlace::rect({190, 190, 140, 140}), 1, 1, Look::Lemon);

    SceneObject* trade = modeCard(canvas, "tradingMode", "Trade", {-250, -420}, Look::Mint, [m] { if (m) m->tradingMode(); });
    SceneObject* tp = makeGroup(trade, "Picture", UiPlace::at({0.5f, 1}, {0, -200}, {300, 300}));
    SceneKit::popitPicture(tp, "Mine", UiPlace::rect({0, 60, 150, 150}), 2, 2, Look::Panel);
    SceneKit::popitPicture(tp, "Theirs", UiPlace::rect({150, 100, 150, 150}), 2, 2, Look::Lemon);

    // No click function is passed, because ButtonGotoScene added below handles the tap and leaves
    // through the screen fader.
    SceneObject* tile = modeCard(canvas, "TilePuzzle", "Hexa", {250, -420}, Look::Lavender, nullptr);
    auto* go = tile->addComponent<ButtonGotoScene>();
    go->sceneIndex = SceneNames::kWorlds;
    go->useScreenFader = true;
    SceneObject* hex = makeImage(tile, "hexaMode", readyHexCluster(kHexPixels), UiPlace::at({0.5f, 1}, {0, -200}, {320, 320}));
    auto* hexImage = hex->getComponent<Image>();
    hexImage->raycastTarget = false;
    // The same wait as in SceneKit's pictures: transparent until the painted cluster can be
    // fetched.
    if (!hexImage->sprite) {
        hexImage->color = Color::clear();
        hex->addComponent<PictureFadeIn>()->fetch = [] { return readyHexCluster(kHexPixels); };
    }

    SceneKit::roundButton(canvas, "BackToMain", Icon::Back, UiPlace::at({0, 1}, {130, -130}, {150, 150}), Look::Coral,
                          [m] { if (m) m->BackToMain(); });
    SceneKit::dialogs(canvas);
}

void Register() {
    // Empties the list first, so that calling Register again does not pile up entries.
    Scenes::clearBuildList();
    Scenes::set(SceneNames::kOpening, SceneNames::Opening, BuildOpening);
    Scenes::set(SceneNames::kHome, SceneNames::Home, BuildHome);
    Scenes::set(SceneNames::kModeSelection, SceneNames::ModeSelection, BuildModeSelection);
    // Scenes that other modes fill in; until then each is a room with a way back.
    using SceneKit::room;
    // The last argument is where the room's Back button leads, which chains the rooms: Level goes
    // back to Levels, Levels to Worlds, and Worlds to the mode selection.
    Scenes::set(SceneNames::kWorlds, SceneNames::Worlds, room(SceneNames::Worlds, "Hexa Worlds", SceneNames::ModeSelection));
    Scenes::set(SceneNames::kLevelList, SceneNames::LevelList, room(SceneNames::LevelList, "Levels", SceneNames::Worlds));
    Scenes::set(SceneNames::kLevel, SceneNames::Level, room(SceneNames::Level, "Level", SceneNames::LevelList));
    Scenes::set(SceneNames::kLevelMaker, SceneNames::LevelMaker, room(SceneNames::LevelMaker, "Level Maker", SceneNames::Worlds));
    // These four have no index constant in SceneNames, so they are added by name and loaded by
    // name.
    Scenes::add(SceneNames::MainMenu, room(SceneNames::MainMenu, "Pop It", SceneNames::ModeSelection));
    Scenes::add(SceneNames::Board, room(SceneNames::Board, "Board", SceneNames::MainMenu));
    Scenes::add(SceneNames::Trading, room(SceneNames::Trading, "Trade", SceneNames::ModeSelection));
    Scenes::add(SceneNames::PopItPuzzle, room(SceneNames::PopItPuzzle, "Puzzle", SceneNames::ModeSelection));
}

}  // namespace ShellScenes
