// Assembly of the board scene: camera, the 46 boards, the swatch row, next / back / home, the
// completion effect and the loading overlay.
#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/MeshGenerators.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "popit/BoardBuilder.h"
#include "popit/Boards.h"
#include "popit/FidgetManager.h"
#include "popit/GameManager.h"
#include "popit/LoadingOverlay.h"
#include "popit/ParticleDeactivate.h"
#include "popit/PictureWait.h"
#include "popit/PopitScenes.h"
#include "popit/Rotate.h"
#include "shell/Keys.h"
#include "shell/Look.h"
#include "shell/AdHooks.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"

using namespace engine;

namespace PopitScenes {
namespace {

constexpr float kBoardY = 0.6f;  // world units above the screen's middle
constexpr float kCameraDistance = 32;
constexpr float kSwatchSize = 120, kSwatchPitch = 127;

// White outside a circle, clear inside: laid over a square picture it leaves a round swatch.
std::shared_ptr<Texture> roundMask(int size) {
    RgbaImage img(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            float outside = std::clamp(d - (r - 1.5f), 0.0f, 1.0f);
            uint8_t* px = img.at(x, y);
            px[0] = px[1] = px[2] = 255;
            px[3] = Color::to8(outside);
        }
    return Graphics::texture(img);
}

// A ring of `thickness` px just inside a size x size square, in colour, clear elsewhere.
std::shared_ptr<Texture> ring(int size, float thickness, Color colour) {
    RgbaImage img(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            float cover = std::clamp(std::min(r - 1 - d, d - (r - 1 - thickness)) + 0.5f, 0.0f, 1.0f);
            uint8_t* px = img.at(x, y);
            px[0] = colour.r8();
            px[1] = colour.g8();
            px[2] = colour.b8();
            px[3] = Color::to8(cover);
        }
    return Graphics::texture(img);
}

std::vector<Vec2> starOutline(float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = (90.0f + 36.0f * static_cast<float>(i)) * kDeg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// Confetti over the board and a gold star spinning above it, shown after each finished side.
SceneObject* completionEffect() {
    auto& w = World::get();
    SceneObject* fx = w.create("CompleteParticles");
    fx->setActive(false);
    fx->transform.localPosition = {0, kBoardY + 1.0f, -1.5f};
    auto* ps = fx->addComponent<ParticleSystem>();
    ps->sortingOrder = BoardBuilder::kEffectOrder;
    ps->kind = ParticleKind::Confetti;
    ps->count = 110;
    ps->colors = {Look::Rainbow[0], Look::Rainbow[1], Look::Rainbow[2], Look::Rainbow[3], Look::Rainbow[4], Look::Rainbow[5]};
    ps->speed = 13;
    ps->lifetime = 1.4f;
    ps->gravity = -11;
    ps->size = 0.34f;
    ps->directionDeg = 90;
    ps->spreadDeg = 170;
    fx->addComponent<ParticleDeactivate>();

    SceneObject* star = w.create("Star", fx);
    star->transform.localPosition = {0, 3.4f, 0};  // just over the board's top edge, under the title
    static const auto starMesh = std::make_shared<Mesh>(makeRoundedSlab(starOutline(0.5f, 0.23f), 0.18f, 0.06f));
    auto mat = std::make_shared<Material>(Color::rgb(0xffc93c));
    mat->specular = 0.9f;
    mat->shininess = 30;
    star->addComponent<MeshRenderer>(starMesh, mat)->sortingOrder = BoardBuilder::kEffectOrder;
    star->addComponent<Rotate>();
    return fx;
}

}  // namespace

void BuildBoard() {
    auto& w = World::get();
    SceneObject* camObj = w.create("Main Camera");
    camObj->tag = "MainCamera";
    // A narrow perspective from far off: the board fills the screen as flat, and its turn reads as
    // a turn in depth.
    camObj->transform.localPosition = {0, 0, -kCameraDistance};
    auto* cam = camObj->addComponent<Camera>();
    cam->orthographic = false;
    cam->fieldOfView = 2 * std::atan(9.6f / kCameraDistance) * kRad2Deg;
    cam->nearClipPlane = 1;
    cam->farClipPlane = 200;
    cam->backgroundColor = Look::BackgroundAlt;

    SceneObject* canvas = makeCanvas("Canvas");
    SceneKit::controller(canvas, SceneNames::Board);

    const int shown = Prefs::store().getInt(Keys::Fidget, 0);
    const popit::BoardDef* def = Boards::get(shown);
    SceneObject* title = makeText(canvas, "Title", def ? def->name : "Pop It", Look::Heading, Look::Coral, HAlign::Center,
                                  UiPlace::at({0.5f, 1}, {0, -262}, {1000, 110}));
    title->getComponent<Text>()->bold = true;

    // The swatch row on a white tray.
    SceneObject* tray = makePanel(canvas, "Swatches", UiPlace::at({0.5f, 0}, {0, 420}, {1050, 170}), Look::Panel, 85, true);
    tray->getComponent<Image>()->raycastTarget = false;
    std::vector<Ref<Image>> swatches;
    Ref<GameManager> gm;  // filled in below, once the manager exists
    auto gmRef = std::make_shared<Ref<GameManager>>();
    SceneObject* multiColor = nullptr;
    // The chosen swatch wears a ring; a scene starts in the board's own look, swatch 0.
    auto swatchX = [](int i) { return (static_cast<float>(i) - (BoardBuilder::kSwatches - 1) / 2.0f) * kSwatchPitch; };
    auto chosen = std::make_shared<Ref<SceneObject>>();
    for (int i = 0; i < BoardBuilder::kSwatches; ++i) {
        const float x = swatchX(i);
        SceneObject* s = makeButton(tray, "Swatch " + std::to_string(i), "", UiPlace::center({kSwatchSize, kSwatchSize}, {x, 0}),
                                    Color::white(), [gmRef, chosen, i, x] {
                                        if (*gmRef) (*gmRef)->updateFidgetColor(i);
                                        if (*chosen) (*chosen)->place({0.5f, 0.5f}, {x, 0}, {kSwatchSize, kSwatchSize});
                                    });
        auto* img = s->getComponent<Image>();
        img->cornerRadius = kSwatchSize / 2;
        swatches.push_back(img);
        if (i == 0) {
            // The texture inside a white ring, like the colours' rims.
            const float inner = 86;  // inside the circle, so the mask's corners fall on the white swatch
            multiColor = w.create("MultiColor", s);
            multiColor->place({0.5f, 0.5f}, {0, 0}, {inner, inner});
            multiColor->addComponent<RawImage>()->raycastTarget = false;
            makeImage(multiColor, "Round", roundMask(static_cast<int>(inner)), UiPlace::fill())
                ->getComponent<Image>()->raycastTarget = false;
            multiColor->setActive(false);
        }
    }

    SceneObject* ringObj = makeImage(tray, "Chosen", ring(static_cast<int>(kSwatchSize), 9, Look::Ink),
                                     UiPlace::center({kSwatchSize, kSwatchSize}, {swatchX(0), 0}));
    ringObj->getComponent<Image>()->raycastTarget = false;
    *chosen = ringObj;

    auto onGm = [gmRef](void (GameManager::*fn)()) {
        return [gmRef, fn] { if (*gmRef) ((*gmRef).get()->*fn)(); };
    };
    SceneKit::roundButton(canvas, "goBack", Icon::Back, UiPlace::at({0, 1}, {120, -120}, {150, 150}), Look::Sky, onGm(&GameManager::goBack));
    SceneKit::roundButton(canvas, "goHome", Icon::Home, UiPlace::at({1, 1}, {-120, -120}, {150, 150}), Look::Lavender,
                          onGm(&GameManager::goHome));
    SceneKit::roundButton(canvas, "Replay", Icon::Replay, UiPlace::at({1, 1}, {-300, -120}, {150, 150}), Look::Lemon,
                          onGm(&GameManager::yeahNextNow));

    SceneObject* hint = makeText(canvas, "Hint", "Pop every bubble!", Look::Body, Look::InkSoft, HAlign::Center,
                                 UiPlace::at({0.5f, 0}, {0, 190}, {600, 90}));
    (void)hint;
    SceneObject* nextBtn = makeGroup(canvas, "nextBtn", UiPlace::at({0.5f, 0}, {60, 190}, {560, 190}));
    SceneObject* goNext = makeButton(nextBtn, "goNext", "NEXT", UiPlace::fill(), Look::Mint, onGm(&GameManager::goNext));
    goNext->getComponent<Image>()->cornerRadius = 95;
    // "NEXT" and its arrow sit side by side as one group in the button's middle.
    SceneObject* nextLabel = goNext->findChild("Label");
    Text* nextText = nextLabel->getComponent<Text>();
    nextText->fontSize = 80;
    const float textWidth = nextText->preferredWidth(), gap = 28, icon = 96;
    const float group = textWidth + gap + icon;
    UiPlace::center({textWidth + 8, 120}, {(textWidth - group) / 2, 0}).applyTo(*nextLabel);
    makeImage(goNext, "Icon", iconTexture(Icon::Next, 128), UiPlace::center({icon, icon}, {(group - icon) / 2, 0}))
        ->getComponent<Image>()->raycastTarget = false;
    // A finished board is a natural break: beside NEXT, the store's review.
    SceneObject* rate = SceneKit::roundButton(nextBtn, "RateUs", Icon::Star, UiPlace::at({0, 0.5f}, {-130, 12}, {140, 140}),
                                              Look::Lemon, [] { AdHooks::RequestReview(); });
    makeText(nextBtn, "RateUsLabel", "Rate us", 40, Look::InkSoft, HAlign::Center,
             UiPlace::at({0, 0.5f}, {-130, -88}, {200, 50}))
        ->getComponent<Text>()->bold = true;
    (void)rate;

    SceneObject* fidgets = w.create("Fidgets");
    fidgets->transform.localPosition = {0, kBoardY, 0};
    SceneObject* loading = LoadingOverlay::make("Loading", SceneNames::Board, fidgets);

    std::vector<Ref<SceneObject>> boards;
    for (int id = 0; id < popit::kBoardCount; ++id)
        boards.push_back(&BoardBuilder::build(id, fidgets, swatches)->object());

    SceneObject* fx = completionEffect();
    // Up until the board's pictures are painted: the card the selection's loading bar ended on.
    SceneKit::component<PictureWait>("PictureWait", nullptr, [&](PictureWait& p) { p.card = LoadingOverlay::still("Preparing"); });

    auto* manager = SceneKit::component<GameManager>("GameManager", nullptr, [&](GameManager& g) {
        g.allFidgets = boards;
        g.multiColor = multiColor;
        for (int i = 0; i < 12; ++i) g.allClips.push_back(Audio::clip("pop" + std::to_string(i)));
        for (int i = 0; i < 3; ++i) g.pressBackClips.push_back(Audio::clip("popback" + std::to_string(i)));
        g.source = g.object().addComponent<AudioSource>();
        g.completeParticles = fx;
        g.nextBtn = nextBtn;
        g.cpLoading = loading;
    });
    *gmRef = manager;
    (void)gm;
    SceneKit::dialogs(canvas);
}

}  // namespace PopitScenes
