// Assembly of the trading scene "game": the world table with its piles, buttons and hands, the
// score card and the item tray over it, and the win and lose panels.
#include "trading/TradingScenes.h"

#include <string>

#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/Look.h"
#include "shell/SceneKit.h"
#include "shell/ModeScript.h"
#include "shell/PictureFadeIn.h"
#include "shell/SceneNames.h"
#include "trading/PadFlash.h"
#include "trading/PileSlots.h"
#include "trading/PopIn.h"
#include "trading/ScoreBoard.h"
#include "trading/TableLayout.h"
#include "trading/Toys.h"
#include "trading/TradingPictures.h"
#include "trading/UiManager.h"
#include "trading/btnobject.h"
#include "trading/gamemanager.h"
#include "trading/handctr.h"
#include "trading/maycam.h"
#include "trading/objmainscore.h"

using namespace engine;
using namespace TableLayout;

namespace TradingScenes {
namespace {

// The three pads are put on this layer and BuildGame gives maycam the mask 1u << 8 = 256 made from
// the same constant, so a new pad left on another layer would fall outside that mask.
constexpr int kTableLayer = 8;
constexpr float kHandSpeed = 11;  // world units a second

// Takes canvas pixels, converts them with toWorld and sets a world position with z 0, whatever the
// parent is. A child is therefore given in canvas coordinates too, not relative to its parent, and
// a caller that wants another depth sets localPosition.z afterwards.
SceneObject* point(const std::string& name, Vec2 canvas, SceneObject* parent = nullptr) {
    SceneObject* o = World::get().create(name, parent);
    Vec2 w = toWorld(canvas);
    o->transform.setPosition({w.x, w.y, 0});
    return o;
}

SpriteRenderer* sprite(SceneObject* o, std::shared_ptr<Texture> tex, Vec2 sizePx, int order) {
    auto* r = o->addComponent<SpriteRenderer>(std::move(tex), sizePx / 100.0f);
    r->sortingOrder = order;
    return r;
}

// A tappable button on the table: its look is in the backdrop; the object carries the tag and
// the collider the pointer ray finds, and the two points where the hands press it.
SceneObject* tableButton(const std::string& name, const char* tag, float x) {
    // BuildGame looks the press points up by name, as in "TableAddMine", so the suffixes given to
    // the two points here and the strings there have to change together.
    SceneObject* pad = point(name, {x, kPadY});
    pad->tag = tag;
    pad->layer = kTableLayer;
    auto* box = pad->addComponent<BoxCollider>();
    box->size = {kPadW / 100.0f, kPadH / 100.0f, 0.4f};
    // Canvas y grows upwards, so the player's hand, coming from below, presses kPressOffset under
    // the pad's centre and the opponent's the same distance above it. The two fingertips thus
    // never share one spot.
    SceneObject* mine = point(name + "Mine", {x, kPadY - kPressOffset}, pad);
    SceneObject* theirs = point(name + "Theirs", {x, kPadY + kPressOffset}, pad);
    SceneObject* light = World::get().create("Glow", pad);
    // Slightly nearer to the camera than the pad itself; smaller z is nearer here, as the backdrop
    // at z 5 lies behind the table's objects.
    light->transform.localPosition = {0, 0, -0.1f};
    auto* glow = sprite(light, TradingPictures::padGlow(), {kPadW, kPadH}, 5);
    // Starts both clear and switched off, so nothing is drawn over the backdrop's painted button
    // until the glow is turned on.
    glow->color.a = 0;
    glow->setEnabled(false);
    auto* flash = pad->addComponent<PadFlash>();
    flash->glow = glow;
    // Player first, opponent second: BuildGame fills fingertips in the same order, so that index 0
    // and index 1 mean the same side in both lists.
    flash->points = {mine, theirs};
    return pad;
}

// The hand is an empty object at the fingertip with its picture on a child, so code that moves the
// object to a press point or a drop point needs no knowledge of the picture's size.
SceneObject* hand(const std::string& name, const char* tag, bool player, Vec2 rest) {
    SceneObject* h = point(name, rest);
    h->tag = tag;
    // The picture hangs so that the fingertip is at the hand's own position.
    SceneObject* look = World::get().create("Glove", h);
    // From the picture's centre to the fingertip: (260 / 2 - 8) / 100 = 1.22 world units. The
    // player's glove is shifted down by that much; the opponent's is shifted up and flipped, so
    // its finger points down at the same origin.
    const float drop = (static_cast<float>(TradingPictures::kHandH) * 0.5f - TradingPictures::kFingertipY) / 100.0f;
    look->transform.localPosition = {0, player ? -drop : drop, 0};
    auto* r = sprite(look, TradingPictures::hand(player), {TradingPictures::kHandW, TradingPictures::kHandH}, 20);
    r->flipY = !player;
    return h;
}

// Entry i carries the picture and value of Toys::kAll[i]. The tray's button i passes the same
// index to UiManager::btnobj, so the order here has to stay that of kAll.
std::vector<Ref<SceneObject>> toyTemplates() {
    std::vector<Ref<SceneObject>> out;
    for (int i = 0; i < Toys::kCount; ++i) {
        SceneObject* t = World::get().createTemplate("Toy " + std::to_string(i));
        sprite(t, TradingPictures::toy(i), {kToySize, kToySize}, 10);
        t->addComponent<objmainscore>()->score = Toys::kAll[static_cast<size_t>(i)].value;
        t->addComponent<PopIn>();
        out.push_back(t);
    }
    return out;
}

ParticleSystem* winParticles() {
    SceneObject* fx = point("WinParticles", {540, 900});
    fx->transform.localPosition.z = -1;
    fx->setActive(false);  // set up before it is enabled, so it waits for the win
    auto* ps = fx->addComponent<ParticleSystem>();
    ps->sortingOrder = 40;
    // Without this, the setActive(true) at the end of the setup would fire the confetti as the
    // scene is built.
    ps->playOnEnable = false;
    ps->kind = ParticleKind::Confetti;
    ps->count = 140;
    ps->colors = {Look::Rainbow[0], Look::Rainbow[1], Look::Rainbow[2], Look::Rainbow[3], Look::Rainbow[4], Look::Rainbow[5]};
    ps->speed = 15;
    ps->lifetime = 2.2f;
    ps->gravity = -10;
    ps->size = 0.32f;
    ps->directionDeg = 90;
    ps->spreadDeg = 150;
    fx->setActive(true);
    return ps;
}

// Centred text in one call. The weight is set on the Text component afterwards because makeText
// takes none.
SceneObject* label(SceneObject* parent, const std::string& name, const std::string& text, int size, Color c,
                   const UiPlace& place, bool bold = true) {
    SceneObject* t = makeText(parent, name, text, size, c, HAlign::Center, place);
    t->getComponent<Text>()->bold = bold;
    return t;
}

// One side of the score card: who, the pile's value and the badge shown while that side leads.
void scoreSide(SceneObject* card, bool yours, ScoreBoard& sb) {
    // Each side hangs from its own edge of the 1000 wide card: 330 wide and centred 180 in, yours
    // spans 15 to 345 and theirs 655 to 985. That leaves the middle free for the bar, 84 wide, and
    // its 140 wide marker.
    const float x = yours ? 180 : -180;
    SceneObject* side = makePanel(card, yours ? "YourSide" : "TheirSide", UiPlace::at({yours ? 0.0f : 1.0f, 0.5f}, {x, 0}, {330, 225}),
                                  Look::Panel, 48);
    side->getComponent<Image>()->raycastTarget = false;
    SceneObject* who = label(side, "Who", yours ? "YOU" : "THEM", 44, Look::InkSoft, UiPlace::at({0.5f, 1}, {0, -52}, {300, 60}));
    SceneObject* score = label(side, "Score", "?", 96, Look::Ink, UiPlace::at({0.5f, 0}, {0, 76}, {300, 110}));
    SceneObject* badge = makePanel(side, "Ahead", UiPlace::at({0.5f, 1}, {0, 14}, {170, 56}), Look::Lemon, 28, true);
    badge->getComponent<Image>()->raycastTarget = false;
    label(badge, "Label", "AHEAD", 34, Look::Ink, UiPlace::fill());
    // Both badges start hidden, so neither side appears to lead before there are scores to
    // compare.
    badge->setActive(false);
    (yours ? sb.yourSide : sb.theirSide) = side->getComponent<Image>();
    (yours ? sb.yourScore : sb.theirScore) = score->getComponent<Text>();
    (yours ? sb.yourLabel : sb.theirLabel) = who->getComponent<Text>();
    (yours ? sb.yourBadge : sb.theirBadge) = badge;
}

// The bar: a mint track (your side) filled with coral from the bottom by how much the opponent
// still wants; the marker rides on the fill's edge. Returns the bar.
Image* valueBar(SceneObject* card, SceneObject** marker) {
    // The track is exactly kMarkerTravel high. A fill of f therefore ends f * kMarkerTravel above
    // the bottom, which is also the marker's y for that fill; a track of another height would part
    // the marker from the edge.
    SceneObject* track = makePanel(card, "BarTrack", UiPlace::center({84, UiManager::kMarkerTravel}), Look::Mint, 24);
    track->getComponent<Image>()->raycastTarget = false;
    SceneObject* barObj = makeGroup(track, "bar", UiPlace::fill());
    auto* bar = barObj->addComponent<Image>();
    bar->color = Look::Coral;
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Vertical;
    bar->fillOrigin = kFillBottom;
    // Starts full, matching the marker, which is placed at the full kMarkerTravel below.
    bar->fillAmount = 1;
    bar->cornerRadius = 24;
    bar->raycastTarget = false;
    // The agreement line: below it the opponent takes the deal.
    SceneObject* line = makePanel(track, "DealLine", UiPlace::at({0.5f, 0}, {0, 0.9f * UiManager::kMarkerTravel}, {84, 6}),
                                  Color::white().withAlpha(0.85f), 0);
    line->getComponent<Image>()->raycastTarget = false;
    // Anchored to the middle of the track's bottom edge, so its y offset alone is its height on
    // the bar, from 0 to kMarkerTravel.
    SceneObject* m = makePanel(track, "mainbar", UiPlace::at({0.5f, 0}, {0, UiManager::kMarkerTravel}, {140, 34}), Look::Panel, 17, true);
    m->getComponent<Image>()->raycastTarget = false;
    SceneObject* dot = makePanel(m, "Dot", UiPlace::center({22, 22}), Look::Ink, 11);
    dot->getComponent<Image>()->raycastTarget = false;
    *marker = m;
    return bar;
}

SceneObject* panelButton(SceneObject* parent, const std::string& name, const std::string& text, Vec2 pos, Color c,
                         std::function<void()> click) {
    SceneObject* b = makeButton(parent, name, text, UiPlace::at({0.5f, 0}, pos, {340, 150}), c, std::move(click));
    // Half of the 150 height, which makes the ends full half circles; change both together.
    b->getComponent<Image>()->cornerRadius = 75;
    return b;
}

// A full-screen dim with a card: a title, a line, a picture and two buttons.
SceneObject* endPanel(SceneObject* canvas, const std::string& name, const std::string& title, const std::string& line,
                      bool won, Color titleColor) {
    // Built hidden and without its buttons. BuildGame adds those later to the child it finds as
    // "Card", because their handlers need the UiManager, which in turn needs the finished panels.
    SceneObject* root = makeGroup(canvas, name, UiPlace::fill());
    makePanel(root, "Dim", UiPlace::fill(), Look::Dim, 0);  // takes the touches around the card
    SceneObject* card = makePanel(root, "Card", UiPlace::center({900, 980}, {0, 40}), Look::Panel, 64, true);
    label(card, "Title", title, 110, titleColor, UiPlace::at({0.5f, 1}, {0, -120}, {860, 140}));
    label(card, "Line", line, Look::Body, Look::InkSoft, UiPlace::at({0.5f, 1}, {0, -230}, {860, 70}), false);
    // Asks for the picture without waiting, so building the scene never stalls on the painting;
    // the result is null while that is under way.
    SceneObject* pic = makeImage(card, "Picture", TradingPictures::readyPanelPicture(won), UiPlace::center({400, 400}, {0, -10}));
    auto* image = pic->getComponent<Image>();
    image->raycastTarget = false;
    if (!image->sprite) {  // painted seconds before the panel can show; put on when it does
        // An image without a picture is kept clear, so that no blank square shows on the card in
        // the meantime.
        image->color = Color::clear();
        auto* fade = pic->addComponent<PictureFadeIn>();
        // Captures won by value, since the function is kept by the component and runs after this
        // call has returned.
        fade->fetch = [won] { return TradingPictures::readyPanelPicture(won); };
        fade->seconds = 0;
    }
    root->setActive(false);
    return root;
}

}  // namespace

// The listeners are added inside the initialiser of a static, so a second call of Register does
// not add them again; only the scene's builder is put anew.
void Register() {
    // The pictures are painted while the player is one tap away, on the mode selection (once its
    // first frame is drawn), and let go on any other screen.
    static const bool listening = [] {
        Scenes::loaded().add([](const std::string& name, int) {
            // Loading the game or the mode selection keeps the pictures; loading any other scene
            // drops them.
            if (name != SceneNames::Trading && name != SceneNames::ModeSelection) TradingPictures::nearby(false);
            // Runs at load, before the shown listener below calls nearby(true) for the same scene.
            // The textures of the backdrop and end panels go first, and what is still held is then
            // kept.
            if (name == SceneNames::ModeSelection) TradingPictures::leftGame();
        });
        // The backdrop waits packed on the mode selection and becomes textures after the tap.
        ModeScript::leadIn(SceneNames::Trading, [] { return TradingPictures::uploadBackdrop(); });
        Scenes::shown().add([](const std::string& name, int) {
            if (name == SceneNames::ModeSelection) TradingPictures::nearby(true);
            if (name == SceneNames::Trading) TradingPictures::warmPanels();
        });
        // A picture a frame becomes a texture there, once painted; the end panels' in the game.
        World::get().addPhase(World::Phase::Late, [] {
            const std::string active = Scenes::activeName();
            if (active == SceneNames::ModeSelection) TradingPictures::uploadAhead();
            // The returned textures are ignored: the calls are made so that the pictures become
            // textures before a panel needs them. The losing one is asked for only once the
            // winning one is there.
            if (active == SceneNames::Trading && TradingPictures::readyPanelPicture(true)) TradingPictures::readyPanelPicture(false);
        });
        return true;
    }();
    (void)listening;
    Scenes::put(SceneNames::Trading, BuildGame);
}

// Builds from the table up, as later parts need pointers to earlier ones: the pads before the
// hands that press them, the piles and panels before UiManager, and UiManager before the buttons
// that call it.
void BuildGame() {
    // The world: an orthographic camera that shows the canvas one to one.
    SceneKit::mainCamera(Look::BackgroundAlt)->object().addComponent<maycam>()->mnlayer = 1u << kTableLayer;

    SceneObject* back = point("Backdrop", {540, 960});
    back->transform.localPosition.z = 5;
    constexpr float kStripRows = 1920.0f / TradingPictures::kBackdropStrips;
    // Strip 0 is the top one. With 4 strips each is 480 rows high, and their centres lie at canvas
    // y 1680, 1200, 720 and 240.
    for (int i = 0; i < TradingPictures::kBackdropStrips; ++i) {
        SceneObject* strip = point("Backdrop " + std::to_string(i), {540, 1920 - kStripRows * (static_cast<float>(i) + 0.5f)}, back);
        // point() has put the strip at world z 0, in front of its parent; a local z of 0 takes it
        // back to the parent's depth of 5.
        strip->transform.localPosition.z = 0;
        sprite(strip, TradingPictures::backdropStrip(i), {1080, kStripRows}, -100);
    }

    SceneObject* add = tableButton("TableAdd", "add", kPadX[0]);
    SceneObject* deal = tableButton("TableDeal", "deal", kPadX[1]);
    SceneObject* endPad = tableButton("TableEnd", "end", kPadX[2]);

    SceneObject* playeritem = point("playeritem", {540, (kYourMatY0 + kYourMatY1) / 2});
    SceneObject* enemitem = point("enemitem", {540, (kTheirMatY0 + kTheirMatY1) / 2});
    SceneObject* myDrop = point("PlayerDrop", {540, 470});
    SceneObject* theirDrop = point("EnemDrop", {540, 1180});
    // The drop point is shared: the pile's PileSlots and the handctr of the same side get the same
    // object, so moving it moves both.
    playeritem->addComponent<PileSlots>()->drop = myDrop;
    enemitem->addComponent<PileSlots>()->drop = theirDrop;

    SceneObject* sweeper = point("SweepHand", {kSweepFromX, kSweepY});
    sweeper->transform.localPosition.z = -0.5f;
    sprite(sweeper, TradingPictures::sweepHand(), {TradingPictures::kSweepW, TradingPictures::kSweepH}, 30);
    SceneObject* firstgo = point("SweepStart", {kSweepStartX, kSweepY});
    SceneObject* secondgo = point("SweepEnd", {kSweepEndX, kSweepY});

    SceneObject* theirs = hand("EnemyHand", "enem", false, kTheirRest);
    // Gets no sweeping hand and no sweep points; only the player's handctr is given righthand,
    // firstgo and secondgo.
    auto* enem = theirs->addComponent<handctr>();
    enem->tr = theirDrop;
    enem->item = enemitem;
    enem->speed = kHandSpeed;
    enem->addtr = add->findChild("TableAddTheirs");
    enem->dealtr = deal->findChild("TableDealTheirs");
    enem->endtr = endPad->findChild("TableEndTheirs");

    SceneObject* mine = hand("PlayerHand", "myhand", true, kYourRest);
    auto* me = mine->addComponent<handctr>();
    me->tr = myDrop;
    me->item = playeritem;
    me->speed = kHandSpeed;
    me->addtr = add->findChild("TableAddMine");
    me->dealtr = deal->findChild("TableDealMine");
    me->endtr = endPad->findChild("TableEndMine");
    me->righthand = sweeper;
    me->firstgo = firstgo;
    me->secondgo = secondgo;

    // Has to wait until both hands exist, which is why tableButton does not do it. The order, mine
    // then theirs, is that of PadFlash's points.
    for (SceneObject* pad : {add, deal, endPad}) pad->getComponent<PadFlash>()->fingertips = {mine, theirs};

    ParticleSystem* p1 = winParticles();
    SceneKit::component<gamemanager>("gamemanager", nullptr, [&](gamemanager& g) {
        g.obj = toyTemplates();
        g.p1 = p1;
    });

    // The interface over the table.
    SceneObject* canvas = makeCanvas("Canvas");
    SceneKit::controller(canvas, SceneNames::Trading);

    SceneObject* levelText = label(canvas, "LevelText", "Level 1", Look::Heading, Look::Coral, UiPlace::at({0.5f, 1}, {0, -110}, {600, 110}));
    SceneObject* hint = label(canvas, "Hint", "", 44, Look::InkSoft, UiPlace::at({0.5f, 1}, {0, -200}, {700, 60}), false);

    SceneObject* card = makePanel(canvas, "ScoreCard", UiPlace::rect({40, kCardY0, 1000, kCardY1 - kCardY0}), Color::rgb(0xf3ecff), 56, true);
    card->getComponent<Image>()->raycastTarget = false;
    auto* board = card->addComponent<ScoreBoard>();
    board->hint = hint->getComponent<Text>();
    scoreSide(card, true, *board);
    scoreSide(card, false, *board);
    SceneObject* marker = nullptr;
    Image* bar = valueBar(card, &marker);

    SceneObject* tray = makePanel(canvas, "Items", UiPlace::rect({12, kTrayY0, 1056, kTrayY1 - kTrayY0}), Look::Panel, 48, true);
    tray->getComponent<Image>()->raycastTarget = false;

    SceneObject* panels = makeCanvas("Panels", 50);
    SceneObject* win = endPanel(panels, "winpanel", "Deal!", "Both piles are yours!", true, Look::Mint);
    SceneObject* lose = endPanel(panels, "losepanel", "No deal", "You walked away from the table.", false, Look::Coral);

    auto* ui = SceneKit::component<UiManager>("UiManager", nullptr, [&](UiManager& u) {
        u.LevelText = levelText->getComponent<Text>();
        u.losepanel = lose;
        u.winpanel = win;
        u.playeritem = playeritem;
        u.enemitem = enemitem;
        u.bar = bar;
        u.mainbar = marker;
    });
    // The button handlers hold this Ref rather than a bare pointer and test it on each click, so a
    // click after the UiManager is gone does nothing.
    Ref<UiManager> uiRef = ui;
    // Turns a UiManager method into a click handler. The inner lambda copies the Ref and the
    // method pointer, as it outlives this function.
    auto call = [uiRef](void (UiManager::*fn)()) {
        return [uiRef, fn] { if (uiRef) (uiRef.get()->*fn)(); };
    };

    // Item buttons: the toy, its value.
    const float pitch = 1032.0f / Toys::kCount;
    // The tray is 1056 wide, so its left edge is at -528 from the centre; 12 of margin on both
    // sides leaves 1032 to share out. For a count of 6 the pitch would be 172, the first centre
    // -528 + 12 + 86 = -430 and the last 430, with buttons 164 wide and 8 between them.
    for (int i = 0; i < Toys::kCount; ++i) {
        const float x = -528.0f + 12 + pitch * (static_cast<float>(i) + 0.5f);
        SceneObject* b = makeButton(tray, "Item " + std::to_string(i), "", UiPlace::at({0.5f, 0.5f}, {x, 0}, {pitch - 8, 196}),
                                    Color::rgb(0xfff3e3), [uiRef, i] { if (uiRef) uiRef->btnobj(i); });
        b->getComponent<Image>()->cornerRadius = 30;
        b->addComponent<btnobject>();
        // The picture ignores touches so that a tap on it reaches the button underneath.
        makeImage(b, "Picture", TradingPictures::toy(i), UiPlace::at({0.5f, 1}, {0, -62}, {112, 112}))
            ->getComponent<Image>()->raycastTarget = false;
        label(b, "Value", Toys::format(Toys::kAll[static_cast<size_t>(i)].value), 42, Look::Ink, UiPlace::at({0.5f, 0}, {0, 34}, {pitch - 8, 52}));
    }

    SceneKit::roundButton(canvas, "mainMenu", Icon::Home, UiPlace::at({0, 1}, {120, -120}, {150, 150}), Look::Lavender,
                          call(&UiManager::mainMenu));
    SceneKit::roundButton(canvas, "restart", Icon::Replay, UiPlace::at({1, 1}, {-120, -120}, {150, 150}), Look::Lemon,
                          call(&UiManager::restart));

    SceneObject* winCard = win->findChild("Card");
    // At 340 wide and centred 190 either side of the middle, the two buttons leave a gap of 40;
    // the losing panel uses the same places.
    panelButton(winCard, "nextlvl", "Next", {-190, 110}, Look::Mint, call(&UiManager::nextlvl));
    panelButton(winCard, "winMenu", "Menu", {190, 110}, Look::Lavender, call(&UiManager::mainMenu));
    SceneObject* loseCard = lose->findChild("Card");
    panelButton(loseCard, "btn_retry", "Retry", {-190, 110}, Look::Sky, call(&UiManager::btn_retry));
    panelButton(loseCard, "loseMenu", "Menu", {190, 110}, Look::Lavender, call(&UiManager::mainMenu));

    SceneKit::dialogs(canvas);
}

}  // namespace TradingScenes
