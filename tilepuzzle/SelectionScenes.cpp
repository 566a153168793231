// Assembly of the world selection and the level list.
#include <algorithm>
#include <string>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/ButtonGotoScene.h"
#include "shell/Look.h"
#include "shell/Pictures.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/ButtonLevel.h"
#include "tilepuzzle/ButtonWorld.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/DayAction.h"
#include "tilepuzzle/HexPictures.h"
#include "tilepuzzle/HintText.h"
#include "tilepuzzle/LevelController.h"
#include "tilepuzzle/SelectLevelController.h"
#include "tilepuzzle/SnapScrollRect.h"
#include "tilepuzzle/TileDialogs.h"
#include "tilepuzzle/TilePuzzleScenes.h"
#include "tilepuzzle/WorldController.h"

using namespace engine;

namespace TilePuzzleScenes {
namespace {

// Indexed by world - 1 in worldCard, so WORLD_COUNT may not go above 4 without another colour
// here.
const Color kWorldColors[4] = {Look::Mint, Look::Sky, Look::Lavender, Look::Coral};

void backButton(SceneObject* canvas, int sceneIndex) {
    SceneObject* b = SceneKit::roundButton(canvas, "ButtonBack", Icon::Back, UiPlace::at({0, 1}, {130, -130}, {150, 150}), Look::Coral);
    auto* go = b->addComponent<ButtonGotoScene>();
    go->sceneIndex = sceneIndex;
    go->useScreenFader = true;
    go->useKeyCode = true;  // the phone's back key
}

// The hints the player holds, top right.
void hintCounter(SceneObject* canvas) {
    SceneObject* pill = makePanel(canvas, "Hints", UiPlace::at({1, 1}, {-170, -130}, {240, 120}), Look::Panel, 60, true);
    pill->getComponent<Image>()->raycastTarget = false;
    SceneObject* badge = makePanel(pill, "Badge", UiPlace::at({0, 0.5f}, {60, 0}, {96, 96}), Look::Lemon, 48);
    badge->getComponent<Image>()->raycastTarget = false;
    makeImage(badge, "Icon", iconTexture(Icon::Star, 96), UiPlace::fill(18))->getComponent<Image>()->raycastTarget = false;
    SceneObject* n = makeText(pill, "HintCount", "", Look::Body + 4, Look::Ink, HAlign::Center, UiPlace::at({1, 0.5f}, {-64, 0}, {110, 90}));
    n->getComponent<Text>()->bold = true;
    n->addComponent<HintText>();
}

// Builds the card of one world, counting from 1. Cards hang from the top of the parent at a pitch
// of 300: 260 of card and 40 of gap, so world 3 starts 600 below the top.
void worldCard(SceneObject* parent, int world) {
    const Color c = kWorldColors[world - 1];
    const float y = -static_cast<float>(world - 1) * 300.0f;
    SceneObject* card = makeButton(parent, "World " + std::to_string(world), "",
                                   UiPlace::at({0.5f, 1}, {0, y}, {900, 260}, {0.5f, 1}), c, nullptr);
    card->getComponent<Image>()->cornerRadius = 70;
    SceneObject* face = makeImage(card, "Picture", hexFaceTexture(256, Look::Panel, true), UiPlace::at({0, 0.5f}, {150, 0}, {210, 210}));
    // The picture covers part of the button and would otherwise take the touches meant for the
    // card.
    face->getComponent<Image>()->raycastTarget = false;
    SceneObject* num = makeText(face, "Number", std::to_string(world), Look::Heading, c, HAlign::Center, UiPlace::fill());
    num->getComponent<Text>()->bold = true;
    SceneObject* name = makeText(card, "Name", Const::WORLD_NAME[static_cast<size_t>(world - 1)], Look::Heading, Color::white(),
                                 HAlign::Left, UiPlace::at({0, 0.5f}, {560, 40}, {560, 100}));
    name->getComponent<Text>()->bold = true;
    SceneObject* progress = makeText(card, "Progress " + std::to_string(world), "", Look::Body, Color::white(), HAlign::Left,
                                     UiPlace::at({0, 0.5f}, {560, -50}, {560, 70}));
    // How far the world is, as a bar under the label.
    const float done = static_cast<float>(LevelController::GetUnlockLevel(world) - 1) / static_cast<float>(Const::MAX_LEVEL);
    // The unlocked level itself is still to be played, hence the - 1: unlock level 1 gives an
    // empty bar and MAX_LEVEL + 1 a full one. The clamp holds anything outside that to the ends.
    makeProgressBar(card, "Bar", UiPlace::at({0, 0.5f}, {660, -50}, {260, 28}), Color::white().withAlpha(0.35f), Color::white(),
                    std::clamp(done, 0.0f, 1.0f))
        ->getComponent<Image>()->raycastTarget = false;
    auto* bw = card->addComponent<ButtonWorld>();
    bw->progressText = progress->getComponent<Text>();
}

}  // namespace

void BuildWorlds() {
    SceneObject* canvas = SceneKit::screen(SceneNames::Worlds, Look::BackgroundAlt);
    auto* wc = SceneKit::component<WorldController>("WorldController", nullptr, [](WorldController& c) {
        c.donotDestroyOnLoad = SceneKit::holder();
        c.sceneName = SceneNames::Worlds;
    });
    SceneKit::title(canvas, "Hexa Worlds", "Fill the board, then pop it!", 290);
    makeImage(canvas, "Flower", hexClusterTexture(220), UiPlace::at({0.5f, 1}, {0, -150}, {170, 170}))
        ->getComponent<Image>()->raycastTarget = false;

    SceneObject* worlds = makeGroup(canvas, "Worlds", UiPlace::at({0.5f, 1}, {0, -600}, {900, 1200}, {0.5f, 1}));
    for (int w = 1; w <= Const::WORLD_COUNT; ++w) worldCard(worlds, w);

    backButton(canvas, SceneNames::kModeSelection);
    hintCounter(canvas);
    SceneKit::dialogs(canvas);
    // Does nothing without a DialogController instance, so it may not run before one has been set
    // up.
    TileDialogs::AddGifts();

    // The callback keeps a Ref and tests it, so a gift reached after the controller is gone is
    // ignored.
    Ref<WorldController> ref = wc;
    auto* day = SceneKit::component<DayAction>("DailyGift", nullptr, [](DayAction& d) { d.actionName = "daily_gift"; });
    day->onActionReached.add([ref] {
        if (ref) ref->OnDailyGiftReached();
    });
}

// Lays the pages side by side in a scroll view, with a grid of level buttons on each, and lets one
// SnapScrollRect drive the dots, the page label and the arrows. The page positions below assume a
// view 1080 wide.
void BuildLevelList() {
    // Whole division, so MAX_LEVEL has to be a multiple of LEVELS_PER_PAGE; any remainder would
    // get no button.
    constexpr int kPages = Const::MAX_LEVEL / Const::LEVELS_PER_PAGE;
    constexpr int kCols = 4;
    constexpr float kPitchX = 228, kPitchY = 212, kFace = 200;
    SceneObject* canvas = SceneKit::screen(SceneNames::LevelList, Look::Background);
    auto* ctrl = SceneKit::component<SelectLevelController>("SelectLevelController", nullptr, [](SelectLevelController& c) {
        c.donotDestroyOnLoad = SceneKit::holder();
        c.sceneName = SceneNames::LevelList;
    });
    SceneObject* title = SceneKit::title(canvas, "", "Choose a level", 250);
    title->getComponent<Text>()->fontSize = Look::Title - 20;
    ctrl->worldText = title->getComponent<Text>();

    // The content is exactly one view width per page, so that an evenly spaced scroll position
    // shows one whole page: with three pages, 0.5 brings the second into view.
    SceneObject* view = makeScrollView(canvas, "Levels", UiPlace::rect({0, 430, 1080, 1100}), 1080.0f * kPages, false);
    SceneObject* content = view->findChild("Content");
    // Made once here and shared by all the buttons, not drawn again for each level.
    const auto pass = hexFaceTexture(200, Look::Mint), current = hexFaceTexture(200, Look::Coral, true),
               locked = lockedFaceTexture(200);  // drawn at their own size: plain copies
    for (int p = 0; p < kPages; ++p) {
        SceneObject* page = makeGroup(content, "Page " + std::to_string(p + 1), UiPlace::rect({1080.0f * static_cast<float>(p), 0, 1080, 1100}));
        for (int i = 0; i < Const::LEVELS_PER_PAGE; ++i) {
            // Numbers run on from page to page and start at 1: the first button of the second page
            // is LEVELS_PER_PAGE + 1.
            const int level = p * Const::LEVELS_PER_PAGE + i + 1;
            // Columns sit at x = -342, -114, 114 and 342, centred on the page. Rows start at y =
            // 424 and step down by 212, so i = 5 lands in the second column of the second row, at
            // (-114, 212).
            const float x = (static_cast<float>(i % kCols) - 1.5f) * kPitchX, y = 2.0f * kPitchY - static_cast<float>(i / kCols) * kPitchY;
            SceneObject* b = makeButton(page, "Level " + std::to_string(level), "", UiPlace::center({kFace, kFace}, {x, y}),
                                        Color::white(), nullptr);
            b->getComponent<Button>()->disabledColor = Color::white();  // the locked face says it already
            auto* img = b->getComponent<Image>();
            img->shadow = false;
            img->cornerRadius = 0;
            img->sprite = pass;
            img->preserveAspect = true;
            SceneObject* label = makeText(b, "Number", std::to_string(level), Look::Heading - 14, Color::white(), HAlign::Center, UiPlace::fill());
            label->getComponent<Text>()->bold = true;
            auto* bl = b->addComponent<ButtonLevel>();
            // Counts from 0, as SnapScrollRect::index does, while the page's name counts from 1.
            bl->page = p;
            bl->levelText = label->getComponent<Text>();
            bl->pass = pass;
            bl->current = current;
            bl->locked = locked;
        }
    }

    // Page dots, the page label and the arrows.
    SceneObject* dots = makeGroup(canvas, "Indicators", UiPlace::at({0.5f, 0}, {0, 360}, {300, 60}));
    // Holds just the larger dots. UpdateIndicator shows the one of the current page, and the small
    // dots are left as they are.
    std::vector<Ref<SceneObject>> indicators;
    for (int p = 0; p < kPages; ++p) {
        // The - 1 centres three dots, at x = -80, 0 and 80; another page count needs another
        // offset.
        const Vec2 at{(static_cast<float>(p) - 1) * 80, 0};
        makePanel(dots, "Dot " + std::to_string(p + 1), UiPlace::center({36, 36}, at), Look::Track, 18)->getComponent<Image>()->raycastTarget = false;
        SceneObject* on = makePanel(dots, "Current " + std::to_string(p + 1), UiPlace::center({52, 52}, at), Look::Coral, 26);
        on->getComponent<Image>()->raycastTarget = false;
        indicators.push_back(on);
    }
    SceneObject* tab = makeText(canvas, "PageText", "", Look::Body, Look::InkSoft, HAlign::Center, UiPlace::at({0.5f, 0}, {0, 270}, {400, 70}));

    // SnapScrollRect::onCreate builds its snap points only if screens is already set. The view is
    // therefore inactive while the component is added and filled in, and comes back on afterwards;
    // without points, choosePage would send every page to position 0.
    view->setActive(false);
    auto* snap = view->addComponent<SnapScrollRect>();
    snap->screens = kPages;
    snap->speed = 60;  // with the view's elasticity of 0.1: a tenth of the way each frame
    snap->indicators = indicators;
    snap->tabName = tab->getComponent<Text>();
    snap->tabNamePrefix = "Page ";
    view->setActive(true);
    // Also feeds the glide: onFrame multiplies it by speed and the frame time.
    view->getComponent<ScrollView>()->elasticity = 0.1f;
    ctrl->scroll = snap;

    // The arrows hold a Ref, so a press does nothing once the list has been destroyed.
    Ref<SnapScrollRect> s = snap;
    SceneKit::roundButton(canvas, "PreviousPage", Icon::Back, UiPlace::at({0.5f, 0}, {-360, 330}, {150, 150}), Look::Sky,
                          [s] { if (s) s->PreviousPage(); });
    SceneKit::roundButton(canvas, "NextPage", Icon::Next, UiPlace::at({0.5f, 0}, {360, 330}, {150, 150}), Look::Sky,
                          [s] { if (s) s->NextPage(); });

    backButton(canvas, SceneNames::kWorlds);
    hintCounter(canvas);
    SceneKit::dialogs(canvas);
}

}  // namespace TilePuzzleScenes
