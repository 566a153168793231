#include "popitpuzzle/PuzzleArtLoader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/SceneRenderer.h"
#include "popitpuzzle/PuzzleColors.h"

#include "popitpuzzle/PP_GameManager.h"
#include "popitpuzzle/Puzzles.h"
#include "platform/render/GraphicsContext.h"

using namespace engine;

namespace {
void show(SpriteRenderer* s, const std::shared_ptr<Texture>& t) {
    if (!s) return;
    s->texture = t;
    s->color = t ? Color::white() : Color::clear();
}
}  // namespace

std::vector<MeshRenderer*> PuzzleArtLoader::distinctShells() const {
    std::vector<MeshRenderer*> out;
    for (const auto& ref : shells) {
        MeshRenderer* r = ref.get();
        if (!r) continue;
        bool seen = false;
        for (MeshRenderer* o : out)
            seen = seen || (o->mesh == r->mesh && std::fabs(o->transform().lossyScale().x - r->transform().lossyScale().x) < 1e-5f);
        if (!seen) out.push_back(r);
    }
    return out;
}

std::vector<std::shared_ptr<const RgbaImage>> PuzzleArtLoader::colorTextures() {
    std::vector<std::shared_ptr<const RgbaImage>> textures;
    for (size_t i = 0; i < PuzzleColors::all().size(); ++i)
        if (auto t = Puzzles::colorPixels(static_cast<int>(i))) textures.push_back(t);
    return textures;
}

bool PuzzleArtLoader::askBoardAhead(const std::vector<std::shared_ptr<const RgbaImage>>& textures) {
    if (!board || !(board->transform.localScale.x > 0)) return false;
    const float grows = appearScale / board->transform.localScale.x;
    if (!body || !SceneRenderer::paintAhead(*body, grows, textures)) return false;
    if (rim) SceneRenderer::paintAhead(*rim, grows, textures);
    return true;
}

void PuzzleArtLoader::askPulsesAhead() {
    // Once the board wears a colour: its bubbles at each step of the pulses, in that colour.
    auto pixels = body ? body->drawMaterial().mainTexturePixels() : nullptr;
    if (!pixels || pixels == pulsesAskedFor_ || !board || !(board->transform.localScale.x > 0)) return;
    pulsesAskedFor_ = pixels;
    const float grows = appearScale / board->transform.localScale.x;
    for (MeshRenderer* r : distinctShells())
        for (int n = 1; n <= pulseSteps; ++n)
            SceneRenderer::paintAhead(*r, grows * (1 + static_cast<float>(n) * pulseStep), {pixels}, false);
}

void PuzzleArtLoader::showGlows() {
    for (size_t i = 0; i < glows.size(); ++i) {
        SpriteRenderer* g = glows[i].get();
        if (!g) continue;
        const bool shows = g->enabled() && g->object().activeInHierarchy();
        if (shows && !g->texture && art_ && i < art_->glows.size())
            show(g, Graphics::texture(PuzzleArt::highlightPixels(art_->glows[i])));
        else if (!shows && g->texture)
            show(g, nullptr);
    }
}

void PuzzleArtLoader::letGoOfPieces() {
    for (auto& p : pieces) show(p.get(), nullptr);
    for (auto& g : glows) show(g.get(), nullptr);
    show(frame.get(), nullptr);
    art_.reset();
    Puzzles::forgetTextures(index);
}

void PuzzleArtLoader::prepareNext() {
    if (std::exchange(nextAsked_, true)) return;
    Puzzles::prepare(index < PP_GameManager::kLastLevelObject ? index + 1 : 0, true);
    if (index == PP_GameManager::kNextLevelWrap) Puzzles::prepare(0, true);
}

void PuzzleArtLoader::onFrame() {
    if (!tryApply()) return;
    showGlows();
    if (!boardShown_ && board && board->activeInHierarchy()) {
        boardShown_ = true;
        letGoOfPieces();
    }
    if (askedAhead_) {
        askPulsesAhead();
        // A replay loads this scene again while the last level's pictures still fill the large
        // pictures' budget, which refuses the board's until they go (half a second after the load):
        // asked again now and then until the board first shows, it takes them once there is room
        // (a picture there or on its way is not asked for twice). Once shown, it has had them
        // (and has let go of those it no longer needs: the level-complete screen, which hides it
        // again, needs none).
        if (board && !boardShown_ && ++framesSinceAsked_ >= kAskAgainFrames) {
            framesSinceAsked_ = 0;
            const auto textures = colorTextures();
            askBoardAhead(textures);
        }
        return;
    }
    // Once the scene has been drawn under its own light: the board's pictures for its appearance.
    const auto textures = colorTextures();
    if (!askBoardAhead(textures)) return;
    askedAhead_ = true;
    const float grows = appearScale / board->transform.localScale.x;
    // Every shell learns the size it appears at; one of each mesh and size asks for the pictures.
    const std::vector<MeshRenderer*> distinct = distinctShells();
    for (auto& ref : shells) {
        MeshRenderer* r = ref.get();
        if (!r) continue;
        const bool asks = std::find(distinct.begin(), distinct.end(), r) != distinct.end();
        SceneRenderer::paintAhead(*r, grows, asks ? textures : std::vector<std::shared_ptr<const RgbaImage>>{});
    }
}

bool PuzzleArtLoader::tryApply() {
    if (applied_) return true;
    std::shared_ptr<engine::Mesh> plates, rimMesh;
    if (auto t = Puzzles::textures(index)) {
        for (size_t i = 0; i < pieces.size() && i < t->pieces.size(); ++i) show(pieces[i].get(), t->pieces[i]);
        show(frame.get(), t->frame);
        plates = t->plates, rimMesh = t->rim;
        art_ = std::move(t);
    } else if (Graphics::device()) {
        return false;  // not made yet
    } else if (auto made = Puzzles::ready(index)) {
        plates = made->plates, rimMesh = made->rim;  // no device: the meshes alone
    } else {
        return false;
    }
    if (body) body->mesh = plates;
    if (rim) rim->mesh = rimMesh;
    applied_ = true;
    return true;
}
