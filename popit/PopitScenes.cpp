#include "popit/PopitScenes.h"

#include <chrono>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "popit/BoardData.h"
#include "popit/Boards.h"
#include "popit/LoadingOverlay.h"
#include "popit/MainMenu.h"
#include "shell/Look.h"
#include "shell/ModeLocked.h"
#include "shell/PictureFadeIn.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"

using namespace engine;

namespace PopitScenes {

namespace {
constexpr int kColumns = 3;
constexpr float kCardW = 310, kCardH = 410, kPitchX = 340, kPitchY = 440, kTopPad = 40;
constexpr float kPillW = 250, kPillH = 68;
// The cards the selection shows before it is scrolled (four rows of the 1560-unit view): only
// their pictures are painted on the mode selection, the rest once the selection shows.
constexpr int kFirstScreenCards = kColumns * 4;

// A pill along the card's foot: a white disc holding a coloured play mark, a word, and an
// optional trailing icon. Part of the card's picture only: the card takes the touch.
SceneObject* pill(SceneObject* card, const std::string& name, Color color, const std::string& word,
                  const std::shared_ptr<Texture>& play, const std::shared_ptr<Texture>& trailing) {
    SceneObject* p = makePanel(card, name, UiPlace::at({0.5f, 0}, {0, 22 + kPillH / 2}, {kPillW, kPillH}), color, kPillH / 2);
    p->getComponent<Image>()->raycastTarget = false;
    SceneObject* disc = makePanel(p, "Disc", UiPlace::at({0, 0.5f}, {8 + 26, 0}, {52, 52}), Color::white(), 26);
    disc->getComponent<Image>()->raycastTarget = false;
    makeImage(disc, "Icon", play, UiPlace::fill(12), color)->getComponent<Image>()->raycastTarget = false;
    const float right = trailing ? 54 : 14;
    SceneObject* label = makeText(p, "Word", word, trailing ? 32 : 36, Color::white(), HAlign::Center,
                                  UiPlace::at({0.5f, 0.5f}, {(60 - right) / 2, 0}, {kPillW - 60 - right, kPillH}));
    label->getComponent<Text>()->bold = true;
    if (trailing)
        makeImage(p, "Lock", trailing, UiPlace::at({1, 0.5f}, {-14 - 18, 0}, {36, 36}))->getComponent<Image>()->raycastTarget = false;
    return p;
}

struct CardIcons {
    std::shared_ptr<Texture> play, lock;
};

// `until`: how long the first screen's cards may wait for pictures still being painted ahead.
void boardCard(SceneObject* content, int id, Ref<MainMenu> menu, const CardIcons& icons,
               std::chrono::steady_clock::time_point until) {
    const int row = id / kColumns, col = id % kColumns;
    Vec2 pos{(static_cast<float>(col) - 1) * kPitchX, -kTopPad - static_cast<float>(row) * kPitchY};
    SceneObject* card = makeButton(content, "Fidget " + std::to_string(id), "",
                                   UiPlace::at({0.5f, 1}, pos, {kCardW, kCardH}, {0.5f, 1}), Look::Panel,
                                   [menu, id] { if (menu) menu->selectFidget(id); });
    card->getComponent<Image>()->cornerRadius = 48;
    const bool firstScreen = id < kFirstScreenCards;
    SceneObject* pic = makeImage(card, "Picture", firstScreen ? Boards::picture(id, until) : Boards::readyPicture(id),
                                 UiPlace::at({0.5f, 1}, {0, -14}, {250, 250}, {0.5f, 1}));
    auto* image = pic->getComponent<Image>();
    image->raycastTarget = false;
    if (!image->sprite) {  // below the first screen, or still being painted: it fades in once painted
        image->color = Color::clear();
        pic->addComponent<PictureFadeIn>()->fetch = [id] { return Boards::readyPicture(id); };
    }
    const popit::BoardDef* def = Boards::get(id);
    makeText(card, "Name", def ? def->name : "Board " + std::to_string(id), 34, Look::Ink, HAlign::Center,
             UiPlace::at({0.5f, 0}, {0, 22 + kPillH + 32}, {kCardW - 20, 52}));
    // Open boards say "play"; a locked one says "watch" (a video unlocks it) over the same spot,
    // until its badge hides itself for good.
    pill(card, "Open " + std::to_string(id), Look::Mint, "Play", icons.play, nullptr);
    if (MainMenu::isFree(id)) return;
    SceneObject* badge = pill(card, "Lock " + std::to_string(id), Look::Coral, "Watch", icons.play, icons.lock);
    auto* lock = badge->addComponent<ModeLocked>();
    lock->ID = id;
    lock->lockBtn = badge;
}
}  // namespace

void Register() {
    // The selection's first screen of pictures is painted while the player is one tap away, on
    // the mode selection, and the rest once the selection shows; everything of the boards goes
    // once neither pop-it scene is on.
    static const bool listening = [] {
        Scenes::loaded().add([](const std::string& name, int) {
            static bool wasPopit = false, wasBoard = false;
            const bool popit = name == SceneNames::MainMenu || name == SceneNames::Board;
            if (wasPopit && !popit) {
                Boards::release();
                SceneRenderer::releasePictures();
            } else if (!popit && name != SceneNames::ModeSelection) {
                Boards::release();  // the selection's pictures painted ahead: another mode was chosen
            } else if (wasBoard && name == SceneNames::MainMenu) {
                // The board's pictures are not drawn on the selection: they go with the board, so
                // the selection's load frame does not hold both screens' pictures.
                SceneRenderer::releasePictures();
            }
            wasPopit = popit;
            wasBoard = name == SceneNames::Board;
        });
        // Once the screen's first frame is drawn: the boards file is read on the home screen, whose
        // frames are idle, and the pictures are painted from the mode selection, one tap away.
        // The selection's own frames then paint those further down, to fade in as they come.
        Scenes::shown().add([](const std::string& name, int) {
            if (name == SceneNames::Home) Boards::get(0);
            if (name == SceneNames::ModeSelection) Boards::warmPictures(0, kFirstScreenCards);
            if (name == SceneNames::MainMenu) Boards::warmPictures();
            // While a board is up the selection keeps none of its pictures: they are painted again
            // for the way back, and fade in as they come.
            if (name == SceneNames::Board) Boards::keepPictures(0);
        });
        // Once painted there, a picture or two a frame become textures, so that the selection's
        // load frame only puts them on its cards.
        World::get().addPhase(World::Phase::Late, [] {
            if (Scenes::activeName() != SceneNames::ModeSelection) return;
            for (int i = 0; i < 2 && Boards::uploadAhead(); ++i) {}
        });
        return true;
    }();
    (void)listening;
    Scenes::put(SceneNames::MainMenu, BuildMainMenu);
    Scenes::put(SceneNames::Board, BuildBoard);
}

void BuildMainMenu() {
    auto& w = World::get();
    SceneObject* canvas = SceneKit::screen(SceneNames::MainMenu, Look::Background);
    SceneKit::controller(canvas, SceneNames::MainMenu);
    SceneKit::title(canvas, "Pop It", "Choose your fidget", 110);

    SceneObject* click = w.create("ButtonSound");
    auto* btnSound = click->addComponent<AudioSource>();
    btnSound->setClip(Audio::clip("click"));
    SceneObject* loading = LoadingOverlay::make("Loading", SceneNames::Board, nullptr);
    auto* menu = SceneKit::component<MainMenu>("MainMenu", nullptr, [&](MainMenu& m) {
        m.loading = loading;
        m.btnSound = btnSound;
    });
    Ref<MainMenu> ref = menu;

    const int rows = (popit::kBoardCount + kColumns - 1) / kColumns;
    SceneObject* view = makeScrollView(canvas, "Boards", UiPlace::rect({0, 0, 1080, 1560}),
                                       kTopPad * 2 + static_cast<float>(rows) * kPitchY);
    SceneObject* content = view->findChild("Content");
    const CardIcons icons{iconTexture(Icon::Play, 64), iconTexture(Icon::Lock, 64)};
    // Back from a board the first screen's pictures are painted again (it kept none): they fade
    // in as they come, as the load frame must not paint them or wait for them.
    const bool again = Boards::warmPictures(0, kFirstScreenCards);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(again ? 0 : 6);
    for (int id = 0; id < popit::kBoardCount; ++id) boardCard(content, id, ref, icons, until);

    SceneKit::roundButton(canvas, "goHome", Icon::Home, UiPlace::at({0, 1}, {120, -120}, {150, 150}), Look::Sky,
                          [ref] { if (ref) ref->goHome(); });
    SceneKit::dialogs(canvas);
}

}  // namespace PopitScenes
