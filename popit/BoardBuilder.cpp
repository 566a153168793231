#include "popit/BoardBuilder.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "popit/BoardParts.h"
#include "popit/Boards.h"
#include "popit/BodyRim.h"
#include "popit/BubbleShapes.h"
#include "popit/BubbleSkin.h"
#include "popit/FidgetManager.h"
#include "popit/PopDown2.h"

using namespace engine;

namespace BoardBuilder {
namespace {

const Color kPalette[kSwatches - 1] = {Color::rgb(0xff7aa8), Color::rgb(0xffa552), Color::rgb(0xffd84c),
                                       Color::rgb(0x5fd3a0), Color::rgb(0x5fb4ff), Color::rgb(0xa77bff),
                                       Color::rgb(0xe84a5f)};

// Sheet and bubbles are one silicone: a broad soft sheen, not a glass pinpoint, and the same on
// both, so that a bubble's fillet runs into the sheet without a seam.
struct Gloss {
    float specular, shininess;
};
constexpr Gloss kSilicone{0.26f, 14};

// With the texture's CPU pixels, so that the body at rest is one cached picture in either look.
std::shared_ptr<Material> bodyMaterial(Color c, std::shared_ptr<Texture> tex, std::shared_ptr<const RgbaImage> pixels) {
    auto m = std::make_shared<Material>(c);
    m->specular = kSilicone.specular;
    m->shininess = kSilicone.shininess;
    if (tex) m->setMainTexture(std::move(tex), std::move(pixels));
    return m;
}

std::shared_ptr<Material> shellMaterial(Color c) {
    auto m = std::make_shared<Material>(c);
    m->specular = kSilicone.specular;
    m->shininess = kSilicone.shininess;
    return m;
}

Color bubbleColor(const popit::BoardDef& b, const popit::BubbleDef& bubble) {
    if (b.multiColor() && bubble.group >= 0 && static_cast<size_t>(bubble.group) < b.groups.size())
        return b.groups[static_cast<size_t>(bubble.group)].color;
    return b.bodyColor;
}

}  // namespace

float colourDistance(Color a, Color b) {
    const float dr = static_cast<float>(a.r8() - b.r8()), dg = static_cast<float>(a.g8() - b.g8()),
                db = static_cast<float>(a.b8() - b.b8());
    return std::sqrt(dr * dr + dg * dg + db * db);
}

std::vector<Color> swatchColors(const popit::BoardDef& board) {
    // A palette colour too like the board's own makes two swatches that look the same: it gives
    // way to a spare that is unlike the board's colour, the whole palette and the spares taken.
    static const Color kSpares[] = {Color::rgb(0x2fbfbf), Color::rgb(0xa9dd4a), Color::rgb(0x3f6fd8), Color::rgb(0x9a8cc2)};
    const Color own = board.multiColor() ? Color::white() : board.bodyColor;
    std::vector<Color> out{own};
    std::vector<Color> taken(std::begin(kPalette), std::end(kPalette));
    taken.push_back(own);
    auto unlike = [&](Color c) {
        for (const Color& o : taken)
            if (colourDistance(c, o) < kMinSwatchDistance) return false;
        return true;
    };
    for (const Color& c : kPalette) {
        if (colourDistance(c, own) >= kMinSwatchDistance) {
            out.push_back(c);
            continue;
        }
        Color pick = c;
        for (const Color& spare : kSpares)
            if (unlike(spare)) {
                pick = spare;
                break;
            }
        taken.push_back(pick);
        out.push_back(pick);
    }
    return out;
}

FidgetManager* build(int id, SceneObject* parent, const std::vector<Ref<Image>>& swatches) {
    auto& w = World::get();
    SceneObject* root = w.create("Board " + std::to_string(id), parent);
    root->setActive(false);
    auto* fm = root->addComponent<FidgetManager>();
    const popit::BoardDef* def = Boards::get(id);
    if (!def) {
        Log::error("Board scene: board " + std::to_string(id) + " is missing from the board data");
        return fm;
    }
    fm->multiColor = def->multiColor();
    fm->allColorsObj = swatches;
    fm->allColors = swatchColors(*def);
    fm->defaultColor = def->bodyColor;
    fm->totalBubbles = def->totalBubbles();
    fm->position = false;
    root->addComponent<BoardParts>()->board = id;
    return fm;
}

void makeParts(FidgetManager& fm, int id) {
    const popit::BoardDef* def = Boards::get(id);
    if (!def || fm.fidget) return;
    auto& w = World::get();
    SceneObject* root = &fm.object();
    SceneObject* sideA = w.create("SideA", root);
    SceneObject* sideB = w.create("SideB", root);
    sideB->transform.localRotation = Quat::euler(0, 180, 0);
    // Made switched off and switched on once whole, so that every part's hooks see it set up.
    SceneObject* turn = w.create("Turn", root);
    turn->setActive(false);
    const bool multi = def->multiColor();
    auto texture = multi ? Boards::bodyTexture(id) : nullptr;
    // The rim first, then the face and back plates with the bubbles over them (see BoardMesh).
    SceneObject* rimObj = w.create("Rim", turn);
    auto* rimRenderer = rimObj->addComponent<MeshRenderer>(Boards::rim(id));
    rimRenderer->sortingOrder = kBodyOrder - 1;
    rimRenderer->cacheAsSprite = true;
    rimRenderer->plainGeometry = true;  // turned, a textured rim in its mean colour: far cheaper
    SceneObject* body = w.create("Body", turn);
    auto* bodyRenderer = body->addComponent<MeshRenderer>(Boards::plates(id),
                                                          bodyMaterial(multi ? Color::white() : def->bodyColor, texture,
                                                                       multi ? Boards::bodyPixels(id) : nullptr));
    bodyRenderer->sortingOrder = kBodyOrder;
    bodyRenderer->cacheAsSprite = true;  // at rest one picture
    bodyRenderer->warpWhenTurned = true;  // and turning, that picture in perspective
    rimRenderer->setSharedMaterial(bodyRenderer->sharedMaterial());
    auto* rimLook = rimObj->addComponent<BodyRim>();
    rimLook->body = bodyRenderer;
    rimLook->rim = rimRenderer;

    fm.multiColorTextures = texture;
    fm.fidget = bodyRenderer;
    fm.parentObj = turn;
    fm.rotateobj = sideA;
    fm.rotateobj2 = sideB;
    for (const auto& g : def->groups) fm.multiColorBubbles.push_back({g.name, {}, g.color});

    // One material per colour, shared until a swatch repaints a bubble.
    std::vector<std::shared_ptr<Material>> shells;
    auto shellFor = [&](Color c) {
        for (auto& m : shells)
            if (m->color() == c) return m;
        shells.push_back(shellMaterial(c));
        return shells.back();
    };

    const float face = Boards::kThickness / 2;
    int i = 0;
    for (const auto& bubble : def->bubbles) {
        std::string n = std::to_string(i++);
        SceneObject* b = w.create("Bubble " + n, body);
        b->transform.localPosition = {bubble.center.x, bubble.center.y, 0};
        b->transform.localRotation = Quat::euler(-90, 0, 0);  // the bubble's height axis (y) out of the face
        auto* pd = b->addComponent<PopDown2>();
        pd->defaultAxis = def->bubbleRadius;
        pd->different = std::fabs(bubble.radius - def->bubbleRadius) > 1e-4f;
        pd->otherAxis = bubble.radius;
        const float a = pd->different ? pd->otherAxis : pd->defaultAxis;
        pd->end = BubbleShapes::kHeight * a;
        b->transform.localScale = {a, pd->end, a};
        b->addComponent<SphereCollider>()->radius = 1;

        auto material = shellFor(bubbleColor(*def, bubble));
        SceneObject* front = w.create("Shell " + n + " Face", body);
        front->transform.localPosition = {bubble.center.x, bubble.center.y, -face};
        front->transform.localScale = {a, a, a};
        auto* frontRenderer = front->addComponent<MeshRenderer>(BubbleShapes::dome(BubbleShapes::kSteps), material);
        frontRenderer->cacheAsSprite = true;
        frontRenderer->warpWhenTurned = true;
        frontRenderer->sortingOrder = kBodyOrder;
        SceneObject* rear = w.create("Shell " + n + " Back", body);
        rear->transform.localPosition = {bubble.center.x, bubble.center.y, face};
        rear->transform.localRotation = Quat::euler(0, 180, 0);
        rear->transform.localScale = {a, a, a};
        auto* rearRenderer = rear->addComponent<MeshRenderer>(BubbleShapes::dome(-BubbleShapes::kSteps), material);
        rearRenderer->cacheAsSprite = true;
        rearRenderer->warpWhenTurned = true;
        rearRenderer->sortingOrder = kBodyOrder;

        auto* skin = b->addComponent<BubbleSkin>();
        skin->popDown = pd;
        skin->face = frontRenderer;
        skin->back = rearRenderer;
        fm.fidgetBubble.push_back(skin);
        if (multi && bubble.group >= 0 && static_cast<size_t>(bubble.group) < fm.multiColorBubbles.size())
            fm.multiColorBubbles[static_cast<size_t>(bubble.group)].bubble.push_back(skin);
    }
    turn->setActive(true);
}

}  // namespace BoardBuilder
