/*
 * Builds the puzzle scene in code and hooks its picture handling into scene changes. Register
 * installs the listeners once: they prepare the stored level's pictures while the mode selection
 * shows and release them on other screens. BuildGamePlay then creates the backdrop, confetti,
 * level objects and two canvases, with the panels, hints and effects switched off until play
 * reaches them. PP_GameManager is created near the end, because its fields point at nearly
 * everything built before it; buttons reach it through a shared reference filled in at that point.
 */
#include "popitpuzzle/PopitPuzzleScenes.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "popitpuzzle/PP_GameManager.h"
#include "popitpuzzle/PP_LevelHandling.h"
#include "popitpuzzle/PP_ParticleDeactivate.h"
#include "popitpuzzle/PP_ParticleDeactivate2.h"
#include "popitpuzzle/PuzzleBackdrop.h"
#include "popitpuzzle/PuzzleColors.h"
#include "popitpuzzle/PuzzleData.h"
#include "popitpuzzle/PuzzleLevelBuilder.h"
#include "popitpuzzle/Puzzles.h"
#include "popitpuzzle/ScrollingBackdrop.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/PrefStore.h"
#include "shell/Keys.h"
#include "shell/Icons.h"
#include "shell/Look.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"

using namespace engine;

namespace PopitPuzzleScenes {
namespace {

// Higher than the 20 of a held puzzle piece, so that confetti is drawn over it.
constexpr int kEffectOrder = 30;
constexpr int kHintStar = 96, kCompleteStar = 192;  // icon sizes, painted while the mode selection shows

using PuzzleBackdrop::kBackdropH;
using PuzzleBackdrop::kBackdropW;
using PuzzleBackdrop::kTile;
// Rounds up, so that a part tile still gets a row: a height of 2100 with tiles of 500 gives 5
// rows, not 4.
constexpr int kStripRows = (kBackdropH + kTile - 1) / kTile;

// Sets what the bursts have in common; callers adjust the returned system for spread, looping,
// direction or other colours.
ParticleSystem* confettiOn(SceneObject* o, int count, float speed, float size, float lifetime) {
    auto* ps = o->addComponent<ParticleSystem>();
    ps->kind = ParticleKind::Confetti;
    ps->sortingOrder = kEffectOrder;
    ps->count = count;
    ps->speed = speed;
    ps->size = size;
    ps->lifetime = lifetime;
    ps->gravity = -10;
    ps->colors = {Look::Rainbow[0], Look::Rainbow[1], Look::Rainbow[2], Look::Rainbow[3], Look::Rainbow[4], Look::Rainbow[5]};
    return ps;
}

// A white pill with a hint in it, switched off.
SceneObject* hint(SceneObject* canvas, const std::string& name, const std::string& text, float fromBottom) {
    SceneObject* pill = makePanel(canvas, name, UiPlace::at({0.5f, 0}, {0, fromBottom}, {940, 120}), Look::Panel, 60, true);
    // The pill and its star must not catch touches, since pieces and bubbles below them have to
    // stay reachable.
    pill->getComponent<Image>()->raycastTarget = false;
    makeImage(pill, "Hand", iconTexture(Icon::Star, kHintStar, Look::Lemon), UiPlace::at({0, 0.5f}, {70, 0}, {80, 80}))
        ->getComponent<Image>()->raycastTarget = false;
    makeText(pill, "Text", text, Look::Body, Look::Ink, HAlign::Center, UiPlace::at({0.5f, 0.5f}, {40, 0}, {800, 100}));
    pill->setActive(false);
    return pill;
}

}  // namespace

void Register() {
    // The mode selection is one tap away from the puzzle: its level starts painting there. Any
    // other screen lets go of the puzzle's pictures.
    static bool listening = false;
    // A second call would otherwise add the listeners again and run their work twice per scene
    // change.
    if (!listening) {
        listening = true;
        Scenes::loaded().add([](const std::string& scene, int) {
            // These live as long as the program, which lets one scene change see what the previous
            // one left.
            static bool wasPuzzle = false;
            static double copyCost = 0;
            const bool puzzle = scene == SceneNames::PopItPuzzle;
            // The backdrop scrolls a pixel every five or six frames, and a kept copy of the screen
            // under the pieces or the board goes the first frame it moves, two or three frames
            // after it is taken: not worth its 8 MB here.
            if (RenderDevice* d = Graphics::device()) {
                // Restart and the next-level buttons load the puzzle from the puzzle. The cost is
                // already infinite then, and saving it again would lose the real value kept in
                // copyCost.
                if (puzzle && std::isfinite(d->backdropMinCost())) {
                    copyCost = d->backdropMinCost();
                    d->setBackdropMinCost(std::numeric_limits<double>::infinity());
                } else if (!puzzle && std::isinf(d->backdropMinCost())) {
                    // Puts back the saved cost on leaving; the test for infinity leaves a cost
                    // that was not replaced alone.
                    d->setBackdropMinCost(copyCost);
                }
            }
            // The board's cached pictures (its face, rim and bubbles in the colour chosen) go too.
            if (wasPuzzle && !puzzle) SceneRenderer::releasePictures();
            // Updated after the test above, which needs the previous scene. Going from puzzle to
            // puzzle therefore keeps the cached pictures.
            wasPuzzle = puzzle;
            // The mode selection is such a screen too: it lets go here on loading, and prepares
            // again once it is shown.
            if (!puzzle) Puzzles::release();
        });
        // From the mode selection's second frame, so that its first is not held up.
        Scenes::shown().add([](const std::string& scene, int) {
            if (scene != SceneNames::ModeSelection) return;
            // Uses the manager's own rule for the stored value, so that the level painted ahead is
            // the one its first frame will show, including the fallback to 0.
            Puzzles::prepare(PP_GameManager::shownIndex(Prefs::store().getInt(Keys::FidgetPuzzle, 0), popitpuzzle::kLevelCount));
            // Size, icon and colour must stay the same as in the iconTexture calls for the hints
            // and the completion stars, or the pictures baked here are not the ones asked for.
            for (int size : {kHintStar, kCompleteStar}) bakeIcon(Icon::Star, size, Look::Lemon);
        });
    }
    // Outside the guard, so each call puts the builder in the list again, even after something
    // else took the name.
    Scenes::put(SceneNames::PopItPuzzle, BuildGamePlay);
}

void BuildGamePlay() {
    auto& w = World::get();
    Camera* cam = SceneKit::mainCamera(Look::Background);
    cam->farClipPlane = 100;

    // The scrolling backdrop: rows of tiles under one object, which slides.
    auto bg = std::make_shared<Material>(Color::white());
    SceneObject* back = w.create("Background");
    // At 100 pixels a unit, dividing by 200 gives half the surplus height. A backdrop of 2176 is
    // raised by 1.28, which puts its lower edge at -9.6, the bottom of a 1920-pixel screen centred
    // on 0.
    const float restY = static_cast<float>(kBackdropH - 1920) / 200;  // its top edge a tile above the screen
    back->transform.localPosition = {0, restY, 20};
    const std::shared_ptr<Texture> strip = Puzzles::backdropTexture();
    const float tileWorld = kTile / 100.0f;
    SpriteRenderer* firstTile = nullptr;
    for (int row = 0; row < kStripRows; ++row) {
        SceneObject* o = w.create("Tiles", back);
        // Gives the centre of each row, from the top down. With a height of 2000 and tiles of 500
        // the rows lie at 7.5, 2.5, -2.5 and -7.5, edge to edge.
        o->transform.localPosition = {0, static_cast<float>(kBackdropH - kTile - 2 * kTile * row) / 200, 0};
        auto* sprite = o->addComponent<SpriteRenderer>(strip, Vec2{kBackdropW / 100.0f, tileWorld});
        sprite->sortingOrder = -10;
        // One material for all rows: the manager writes its scrolling offset to this same material
        // each frame.
        sprite->setSharedMaterial(bg);
        if (!firstTile) firstTile = sprite;
    }
    auto* scroll = back->addComponent<ScrollingBackdrop>();
    scroll->sprite = firstTile;
    scroll->tileWorld = tileWorld;
    scroll->restY = restY;

    // Pops' confetti, tinted with the chosen colour; each copy removes itself.
    auto popMaterial = std::make_shared<Material>(Color::white());
    SceneObject* confetti = w.createTemplate("Confetti");
    confetti->tag = "Confetti";
    auto* burst = confettiOn(confetti, 14, 5, 0.2f, 0.75f);
    // White and greys replace the rainbow, so that the hue is left to the tint.
    burst->colors = {Color::white(), Color(0.85f, 0.85f, 0.85f, 1), Color(0.7f, 0.7f, 0.7f, 1)};
    burst->setSharedMaterial(popMaterial);
    confetti->addComponent<PP_ParticleDeactivate>();

    // The game screen: the level objects, one per level index.
    SceneObject* gameplay = w.create("completeGameplay");
    SceneObject* levels = w.create("Levels", gameplay);
    std::vector<Ref<SceneObject>> allFidgets;
    for (int index = 0; index < popitpuzzle::kLevelCount; ++index) {
        SceneObject* lo = w.create("Level " + std::to_string(index), levels);
        // Switched off before the components go on, because PP_LevelHandling claims `instance`
        // when enabled, and that must be the level shown. The builder's fields are also filled in
        // before the level is activated.
        lo->setActive(false);
        auto* builder = lo->addComponent<PuzzleLevelBuilder>();
        auto* lh = lo->addComponent<PP_LevelHandling>();
        builder->index = index;
        builder->mainCamera = cam;
        builder->confetti = confetti;
        builder->level = lh;
        // The position in this list is the index that "FidgetPuzzle" stores, so the order of
        // creation matters.
        allFidgets.push_back(lo);
    }

    SceneObject* boardDone = w.create("completeParticles");
    // The last pop of the board switches it on, and its own component switches it off again.
    boardDone->setActive(false);
    boardDone->transform.localPosition = {0, PuzzleLevelBuilder::kPuzzleY + 1.0f, -3};
    auto* done = confettiOn(boardDone, 120, 13, 0.34f, 1.4f);
    done->spreadDeg = 170;
    boardDone->addComponent<PP_ParticleDeactivate2>();

    // Kept outside the gameplay object, which onComplete switches off at the moment this is
    // switched on.
    SceneObject* celebration = w.create("ParticlesLevelComplete");
    celebration->setActive(false);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject* jet = w.create(side < 0 ? "Left" : "Right", celebration);
        jet->transform.localPosition = {side * 4.6f, -9.0f, -3};
        auto* ps = confettiOn(jet, 60, 16, 0.3f, 1.8f);
        // Repeats for as long as the completion screen is up; nothing here switches it off before
        // the next scene load.
        ps->loop = true;
        // The two angles mirror each other about 90 degrees, 20 to either side.
        ps->directionDeg = side < 0 ? 70 : 110;
        ps->spreadDeg = 30;
        ps->seed = side < 0 ? 3 : 5;
    }

    // The game screen's interface.
    SceneObject* canvas = makeCanvas("Canvas");
    SceneKit::controller(canvas, SceneNames::PopItPuzzle);
    // The buttons are made before the manager exists. They share this holder, which is filled in
    // near the end, and each callback checks it before use.
    auto gmRef = std::make_shared<Ref<PP_GameManager>>();
    auto onGm = [gmRef](void (PP_GameManager::*fn)()) {
        return [gmRef, fn] { if (*gmRef) ((*gmRef).get()->*fn)(); };
    };
    SceneKit::roundButton(canvas, "goBack", Icon::Back, UiPlace::at({0, 1}, {120, -120}, {150, 150}), Look::Sky,
                          onGm(&PP_GameManager::goBack));
    SceneKit::roundButton(canvas, "restart", Icon::Replay, UiPlace::at({1, 1}, {-300, -120}, {150, 150}), Look::Lemon,
                          onGm(&PP_GameManager::restart));
    // Moves on to the next level object without raising the level number; the NEXT button on the
    // completion screen does both.
    SceneKit::roundButton(canvas, "goNext", Icon::Next, UiPlace::at({1, 1}, {-120, -120}, {150, 150}), Look::Lavender,
                          onGm(&PP_GameManager::goNext));
    SceneObject* levelNo = makeText(canvas, "levelNo", "Level No 1", 72, Look::Coral, HAlign::Center,
                                    UiPlace::at({0.5f, 1}, {-90, -120}, {420, 110}));
    levelNo->getComponent<Text>()->bold = true;

    // Both hints can share one place because they take turns: the first goes off when a piece is
    // placed, the other comes on when the board does.
    SceneObject* task1 = hint(canvas, "tutorialTask1", "Drag each piece into its place", 70);
    SceneObject* task4 = hint(canvas, "tutorialTask4", "Slide to pop every bubble!", 70);

    SceneObject* levelPanel = makePanel(canvas, "levelPanel", UiPlace::at({0.5f, 0}, {0, 790}, {720, 130}), Look::Coral, 65, true);
    levelPanel->getComponent<Image>()->raycastTarget = false;
    SceneObject* wellDone = makeText(levelPanel, "Text", "Well done!", 64, Color::white(), HAlign::Center);
    wellDone->getComponent<Text>()->bold = true;
    // This and the colour panel wait for PP_LevelHandling, which opens them together when the
    // pieces are in.
    levelPanel->setActive(false);

    SceneObject* colorPanel = makePanel(canvas, "colorPanel", UiPlace::at({0.5f, 0}, {0, 430}, {1000, 540}), Look::Panel, 70, true);
    makeText(colorPanel, "Title", "Choose a colour", Look::Heading - 20, Look::Ink, HAlign::Center,
             UiPlace::at({0.5f, 1}, {0, -75}, {900, 100}))->getComponent<Text>()->bold = true;
    const auto& colors = PuzzleColors::all();
    // Two rows, the first taking the odd one: 7 colours give 4 and 3, and 10 give 5 and 5.
    const int perRow = static_cast<int>((colors.size() + 1) / 2);
    for (size_t i = 0; i < colors.size(); ++i) {
        const int row = static_cast<int>(i) / perRow, col = static_cast<int>(i) % perRow;
        // Centres a full row on the panel: with 5 in a row, x runs -450, -225, 0, 225, 450. A
        // shorter second row starts at the same left edge.
        const float x = (static_cast<float>(col) - (static_cast<float>(perRow) - 1) / 2) * 225;
        // Copied into the callback by value, so that each swatch keeps its own number.
        const int id = static_cast<int>(i);
        SceneObject* sw = makeButton(colorPanel, "Color " + std::to_string(i), "", UiPlace::at({0.5f, 1}, {x, -235.0f - 200.0f * static_cast<float>(row)}, {Puzzles::kSwatchSize, Puzzles::kSwatchSize}),
                                     Color::clear(), [gmRef, id] { if (*gmRef) (*gmRef)->setColor(id); });
        auto* img = sw->getComponent<Image>();
        img->sprite = Puzzles::swatchTexture(id);
        img->color = Color::white();
    }
    Puzzles::letGoOfUploadedPixels();
    colorPanel->setActive(false);
    SceneObject* task2 = hint(canvas, "tutorialTask2", "Tap a colour for your pop-it", 70);

    // The level-complete screen, on its own canvas so it stays when the game's is hidden.
    SceneObject* completeCanvas = makeCanvas("CompleteCanvas", 10);
    // onComplete hides the game's canvas and shows this panel, so it must not become a child of
    // that canvas.
    SceneObject* levelComplete = makePanel(completeCanvas, "levelComplete", UiPlace::center({900, 1080}, {0, -40}), Look::Panel, 80, true);
    SceneObject* title = makeText(levelComplete, "Title", "Level Complete!", 96, Look::Coral, HAlign::Center,
                                  UiPlace::at({0.5f, 1}, {0, -130}, {860, 130}));
    title->getComponent<Text>()->bold = true;
    // The stars stand at x -210, 0 and 210, the middle one larger and 30 higher.
    for (int s = 0; s < 3; ++s)
        makeImage(levelComplete, "Star " + std::to_string(s), iconTexture(Icon::Star, kCompleteStar, Look::Lemon),
                  UiPlace::at({0.5f, 1}, {(static_cast<float>(s) - 1) * 210, s == 1 ? -340.0f : -370.0f}, {s == 1 ? 200.0f : 160.0f, s == 1 ? 200.0f : 160.0f}))
            ->getComponent<Image>()->raycastTarget = false;
    makeText(levelComplete, "Message", "You popped them all!", Look::Body, Look::InkSoft, HAlign::Center,
             UiPlace::at({0.5f, 0.5f}, {0, 0}, {800, 80}));
    SceneObject* next = makeButton(levelComplete, "nextLevel", "NEXT", UiPlace::at({0.5f, 0}, {0, 330}, {640, 190}), Look::Mint,
                                   onGm(&PP_GameManager::nextLevel));
    // Half the button's height of 190, which makes the ends fully round.
    next->getComponent<Image>()->cornerRadius = 95;
    next->findChild("Label")->getComponent<Text>()->fontSize = 80;
    SceneKit::roundButton(levelComplete, "restart", Icon::Replay, UiPlace::at({0.5f, 0}, {-110, 140}, {150, 150}), Look::Lemon,
                          onGm(&PP_GameManager::restart));
    SceneKit::roundButton(levelComplete, "goHome", Icon::Home, UiPlace::at({0.5f, 0}, {110, 140}, {150, 150}), Look::Sky,
                          onGm(&PP_GameManager::goHome));
    levelComplete->setActive(false);

    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<const RgbaImage>> pixels;
    std::vector<Color> tints;
    // The three lists are filled together, because setColor uses a swatch's number as the index
    // into each of them.
    for (size_t i = 0; i < colors.size(); ++i) {
        textures.push_back(Puzzles::colorTexture(static_cast<int>(i)));
        pixels.push_back(Puzzles::colorPixels(static_cast<int>(i)));
        tints.push_back(colors[i].tint);
    }
    *gmRef = SceneKit::component<PP_GameManager>("PP_GameManager", nullptr, [&](PP_GameManager& g) {
        // The buttons' holder receives the manager from this call, so from here on their callbacks
        // have something to act on.
        g.allFidgets = allFidgets;
        g.completeParticles = boardDone;
        g.colorPanel = colorPanel;
        g.allTextures = textures;
        g.texturePixels = pixels;
        g.PopParticleMaterial = popMaterial;
        g.textureColors = tints;
        g.bg = bg;
        g.levelNo = levelNo->getComponent<Text>();
        g.tutorialTask1 = task1;
        g.tutorialTask2 = task2;
        g.tutorialTask4 = task4;
        g.levelPanel = levelPanel;
        // The parent of all level objects, so switching it off on completion takes the board away
        // with it.
        g.completeGameplay = gameplay;
        g.levelComplete = levelComplete;
        g.ParticlesLevelComplete = celebration;
        g.mainCanvas = canvas;
    });
    SceneKit::dialogs(canvas);
}

}  // namespace PopitPuzzleScenes
