/*
 * Builds the objects of one puzzle level when its own object is created: the frame with its slots,
 * the loose pieces in the tray, and the hidden bubble board. Positions and sizes come from the
 * level's art layout, in board units scaled by kBoardScale, so everything can be placed before the
 * pictures exist. The sprites and renderers start without a picture and are handed to a
 * PuzzleArtLoader, which fills them in. At the end PP_LevelHandling receives the parts it works
 * with.
 */
#include "popitpuzzle/PuzzleLevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>

#include "platform/anim/TweenAnimation.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "popit/BubbleShapes.h"
#include "popitpuzzle/PP_FidgetManager.h"
#include "popitpuzzle/PP_LevelHandling.h"
#include "popitpuzzle/PP_ObjectDragging.h"
#include "popitpuzzle/PP_PopDown2.h"
#include "popitpuzzle/PuzzleArtLoader.h"
#include "popitpuzzle/PulseSteps.h"
#include "popitpuzzle/Puzzles.h"

using namespace engine;

namespace {

// Adds a relative back-and-forth tween that does not start by itself. Each call adds another
// component, so an object may carry several, told apart by id. The pointer is returned so that a
// caller can change the ease.
TweenAnimation* tween(SceneObject* o, TweenAnimation::Kind kind, Vec3 to, float duration, int loops, const std::string& id) {
    auto* t = o->addComponent<TweenAnimation>();
    t->kind = kind;
    t->relative = true;
    t->from = {0, 0, 0};
    t->to = to;
    t->duration = duration;
    t->loops = loops;
    t->loopType = TweenAnimation::LoopType::Yoyo;
    t->ease = EaseType::InOutSine;
    t->autoplay = false;
    t->id = id;
    return t;
}

// Clear until its picture comes (PuzzleArtLoader).
SpriteRenderer* sprite(SceneObject* o, Vec2 size, float scale, int order) {
    auto* s = o->addComponent<SpriteRenderer>(nullptr, Vec2{size.x * scale, size.y * scale});
    s->color = Color::clear();
    s->sortingOrder = order;
    return s;
}

// Tray places for the pieces, left to right in rows from the top, each row centred; rows squeeze
// together when they would not fit.
std::vector<Vec2> trayPlaces(const std::vector<Vec2>& sizes, std::mt19937& rng) {
    constexpr float kGap = 0.3f;
    // Indexes are shuffled rather than sizes, so the result can still be given in the order of the
    // input.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    struct Row {
        std::vector<size_t> items;
        float width = 0, height = 0;
    };
    std::vector<Row> rows(1);
    const float maxWidth = 2 * PuzzleLevelBuilder::kTrayHalfWidth;
    for (size_t i : order) {
        Row& r = rows.back();
        float w = sizes[i].x;
        // An empty row takes its first piece whatever the width, so a piece wider than the tray
        // gets a row of its own and no row is left empty.
        if (!r.items.empty() && r.width + kGap + w > maxWidth) rows.emplace_back();
        // Fetched again, because emplace_back may have moved the rows and left r dangling.
        Row& cur = rows.back();
        // The gap counts only between pieces: widths 2 and 3 make a row of 5.3.
        cur.width += (cur.items.empty() ? 0 : kGap) + w;
        cur.height = std::max(cur.height, sizes[i].y);
        cur.items.push_back(i);
    }
    float total = 0;
    for (auto& r : rows) total += r.height;
    const float room = PuzzleLevelBuilder::kTrayTop - PuzzleLevelBuilder::kTrayBottom;
    // At most 0.6, less when room is short: 5 of room and two rows totalling 4.6 leave 0.4. Rows
    // taller than the room make it negative, so they overlap: two rows of 3 in 5 give -1.
    float gap = rows.size() > 1 ? std::min(kGap * 2, (room - total) / static_cast<float>(rows.size() - 1)) : 0;
    // Scales vertical distances only; the pieces keep their size.
    float squeeze = total + gap * static_cast<float>(rows.size() - 1) > room ? room / (total + std::max(gap, 0.0f) * static_cast<float>(rows.size() - 1)) : 1;
    std::vector<Vec2> out(sizes.size());
    float used = (total + gap * static_cast<float>(rows.size() - 1)) * squeeze;
    // The top edge of the block of rows, which is centred between the tray's top and bottom; y
    // then goes down row by row.
    float y = (PuzzleLevelBuilder::kTrayTop + PuzzleLevelBuilder::kTrayBottom) / 2 + used / 2;
    for (auto& r : rows) {
        float x = -r.width / 2;
        float mid = y - r.height * squeeze / 2;
        for (size_t i : r.items) {
            // Stored under the piece's own index, which undoes the shuffle for the caller.
            out[i] = {x + sizes[i].x / 2, mid};
            x += sizes[i].x + kGap;
        }
        y -= (r.height + gap) * squeeze;
    }
    return out;
}

}  // namespace

void PuzzleLevelBuilder::onCreate() { build(); }

void PuzzleLevelBuilder::build() {
    auto& w = World::get();
    const popitpuzzle::PuzzleLevel* def = Puzzles::get(index);
    PP_LevelHandling* lh = level.get();
    // Without a level or its handler nothing is built, and the object stays empty.
    if (!def || !lh) {
        Log::error("GamePlayPP: level object " + std::to_string(index) + " has no authored level");
        return;
    }
    // Scripted play runs faster than the clock: there the pictures are waited for, so that every
    // run shows the same frames.
    if (Application::isHeadless()) Puzzles::wait(index);
    else Puzzles::prepare(index);
    // Its pieces and glows are read with the same index as the level's pieces.
    const PuzzleArt::LevelArt* art = Puzzles::layout(index);
    SceneObject& root = object();
    auto* loader = root.addComponent<PuzzleArtLoader>();
    loader->index = index;

    // The frame with a slot per piece.
    SceneObject* puzzle = w.create("Puzzle", &root);
    puzzle->transform.localPosition = {0, kPuzzleY, 0};
    SceneObject* frame = w.create("Frame", puzzle);
    // A larger z lies further back, so the frame at 0.1 is behind the slots at 0 and the loose
    // pieces at about -1.
    frame->transform.localPosition = {art->frame.center.x * kBoardScale, art->frame.center.y * kBoardScale, 0.1f};
    loader->frame = sprite(frame, art->frame.size, kBoardScale, kFrameOrder);
    lh->shakeObj = tween(puzzle, TweenAnimation::Kind::Move, {0.16f, 0, 0}, 0.06f, 6, "shake");

    SceneObject* images = w.create("objectImages", &root);
    std::vector<SceneObject*> points;
    std::vector<Vec2> sizes;
    // Slots come first and gather the points and sizes. The pieces need a second loop, because the
    // tray can be laid out only when all sizes are known.
    for (size_t i = 0; i < def->pieces.size(); ++i) {
        const auto& cut = art->pieces[i];
        const std::string n = std::to_string(def->pieces[i].id);
        SceneObject* slot = w.create("Slot " + n, puzzle);
        // The tag is made from the same id that the matching piece gets below as its ID.
        slot->tag = PP_ObjectDragging::slotTag(def->pieces[i].id);
        slot->transform.localPosition = {cut.center.x * kBoardScale, cut.center.y * kBoardScale, 0};
        SpriteRenderer* glow = sprite(slot, art->glows[i].size, kBoardScale, kGlowOrder);
        // The glow starts switched off, apart from whether its picture has arrived.
        glow->setEnabled(false);
        loader->glows.push_back(glow);
        auto* trigger = slot->addComponent<BoxCollider>();
        trigger->isTrigger = true;
        // Deep in z, from -2 to 2 around the slot, so that it reaches the pieces, which lie about
        // 1 in front of it.
        trigger->size = {0.4f, 0.4f, 4};
        SceneObject* point = w.create("Point " + n, slot);
        point->transform.localPosition = {0, 0, -0.5f};
        points.push_back(point);
        sizes.push_back({cut.size.x * kBoardScale, cut.size.y * kBoardScale});
    }
    // Seeded by the level index, so a level has the same tray each time it is built.
    std::mt19937 rng(1234u + static_cast<uint32_t>(index));
    const std::vector<Vec2> places = trayPlaces(sizes, rng);
    for (size_t i = 0; i < def->pieces.size(); ++i) {
        const int id = def->pieces[i].id;
        SceneObject* piece = w.create("Piece " + std::to_string(id), images);
        // Each piece lies 0.01 nearer than the one before, the fourth at -1.03, so no two share a
        // depth where they overlap.
        piece->transform.localPosition = {places[i].x, places[i].y, -1 - 0.01f * static_cast<float>(i)};
        loader->pieces.push_back(sprite(piece, art->pieces[i].size, kBoardScale, kPieceOrder));
        auto* box = piece->addComponent<BoxCollider>();
        // A tenth smaller than the picture's box, which leaves 5 % free on each side.
        box->size = {sizes[i].x * 0.9f, sizes[i].y * 0.9f, 1};
        tween(piece, TweenAnimation::Kind::Scale, {0.09f, 0.09f, 0}, 0.09f, 2, "place")->ease = EaseType::OutQuad;
        auto* drag = piece->addComponent<PP_ObjectDragging>();
        drag->ID = id;
        drag->mainCamera = mainCamera;
        // The point of the slot with the same index, hence the one with this piece's id.
        drag->point = points[i];
    }

    // The bubble board, hidden until a colour is chosen. It grows into the middle as it appears.
    SceneObject* popIt = w.create("popIt", &root);
    popIt->setActive(false);
    popIt->transform.localPosition = {0, kPuzzleY, 0};
    popIt->transform.localScale = {kBoardScale, kBoardScale, kBoardScale};
    // Set up by hand because tween() makes relative back-and-forth motion, while this one goes to
    // the absolute scale kPopScale. What is not set here keeps the component's default.
    auto* grow = popIt->addComponent<TweenAnimation>();
    grow->kind = TweenAnimation::Kind::Scale;
    grow->to = {kPopScale, kPopScale, kPopScale};
    grow->duration = 0.45f;
    grow->ease = EaseType::OutBack;
    grow->id = "appear";
    SceneObject* boardObj = w.create("Board", popIt);
    auto* fm = boardObj->addComponent<PP_FidgetManager>();
    fm->totalBubbles = def->totalBubbles;
    // The pulses tween an empty object; the board takes its scale in steps, evenly, depth too, so
    // that it stays a cached picture at a few sizes (unevenly it would be drawn as geometry).
    SceneObject* pulse = w.create("Pulse", popIt);
    // Two pulses sit on the same object: "11" grows it by 2.5 %, "22" by 12 %.
    fm->anim = tween(pulse, TweenAnimation::Kind::Scale, {0.025f, 0.025f, 0.025f}, 0.07f, 2, "11");
    tween(pulse, TweenAnimation::Kind::Scale, {0.12f, 0.12f, 0.12f}, 0.22f, 2, "22")->ease = EaseType::OutBack;
    auto* steps = boardObj->addComponent<PulseSteps>();
    steps->source = pulse;
    // The loader gets the step from PulseSteps itself, so the two agree on the sizes.
    loader->pulseStep = steps->step;
    loader->pulseSteps = 6;  // the finished board's pulse: 12 % and the overshoot of its ease

    // One material is shared by the rim, the body and all bubble shells, and is also given to the
    // level handler, so a change to it shows on the whole board at once.
    auto material = std::make_shared<Material>(Color::white());
    material->specular = 0.55f;
    material->shininess = 36;
    lh->fidgetMaterial = material;
    SceneObject* rimObj = w.create("Rim", boardObj);
    // No mesh yet: the rim and the body are passed to the loader further down. The rim's order is
    // one lower, which puts it behind the body.
    auto* rimRenderer = rimObj->addComponent<MeshRenderer>(nullptr, material);
    rimRenderer->sortingOrder = kBoardOrder - 1;
    rimRenderer->cacheAsSprite = true;
    rimRenderer->staysFacing = true;
    SceneObject* body = w.create("Body", boardObj);
    auto* bodyRenderer = body->addComponent<MeshRenderer>(nullptr, material);
    bodyRenderer->sortingOrder = kBoardOrder;
    bodyRenderer->cacheAsSprite = true;
    bodyRenderer->staysFacing = true;
    // The body is centred on z = 0, so its front lies half the thickness towards the viewer, and
    // the bubbles sit there.
    const float face = Puzzles::kThickness / 2;
    int b = 0;
    for (const auto& bubble : def->shape.bubbles) {
        SceneObject* o = w.create("Bubble " + std::to_string(b++), body);
        o->transform.localPosition = {bubble.center.x, bubble.center.y, -face};
        // The dome and the collider are of unit size; this scale gives both the bubble's radius.
        // With a radius of 0.3 the collider's 1 becomes 0.3 board units.
        o->transform.localScale = {bubble.radius, bubble.radius, bubble.radius};
        auto* dome = o->addComponent<MeshRenderer>(BubbleShapes::dome(BubbleShapes::kSteps), material);
        dome->sortingOrder = kBoardOrder;
        dome->cacheAsSprite = true;
        // Shells are listed in pairs, raised then pressed in: bubble b has entries 2b and 2b + 1.
        // Keep this order when adding parts.
        loader->shells.push_back(dome);
        o->addComponent<SphereCollider>()->radius = 1;
        o->addComponent<PP_PopDown2>()->confetiParticles = confetti;
        // What a popped bubble leaves: the shell pressed in.
        SceneObject* dimple = w.create("Dimple", o);
        dimple->transform.localPosition = {0, 0, 0.05f};  // behind the raised shell, which hides it
        auto* in = dimple->addComponent<MeshRenderer>(BubbleShapes::dome(-BubbleShapes::kSteps), material);
        in->sortingOrder = kBoardOrder;
        in->cacheAsSprite = true;
        loader->shells.push_back(in);
        fm->fidgetBubble.push_back(o);
    }

    loader->body = bodyRenderer;
    loader->rim = rimRenderer;
    loader->board = popIt;
    loader->appearScale = kPopScale;
    // Has to follow all the assignments to the loader, since it may use them right away.
    loader->tryApply();  // at once when the level was painted before

    // One element per piece, the number the level handler has to count to.
    lh->totalElements = static_cast<int>(def->pieces.size());
    lh->objectImages = images;
    lh->Puzzle = puzzle;
    lh->popIt = popIt;
}
