#include "popitpuzzle/PuzzleArtLoader.h"

#include <cmath>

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
    s->color = Color::white();
}
}  // namespace

void PuzzleArtLoader::onFrame() {
    if (!tryApply() || askedAhead_) return;
    // Once the scene has been drawn under its own light: the board's pictures for its appearance.
    std::vector<std::shared_ptr<const RgbaImage>> textures;
    for (size_t i = 0; i < PuzzleColors::all().size(); ++i)
        if (auto t = Puzzles::colorPixels(static_cast<int>(i))) textures.push_back(t);
    if (!board || !(board->transform.localScale.x > 0)) return;
    const float grows = appearScale / board->transform.localScale.x;
    if (!body || !SceneRenderer::paintAhead(*body, grows, textures)) return;
    askedAhead_ = true;
    if (rim) SceneRenderer::paintAhead(*rim, grows, textures);
    // Shells of one mesh and size share their pictures: those are asked for once.
    std::vector<std::pair<const Mesh*, float>> asked;
    for (auto& ref : shells) {
        MeshRenderer* r = ref.get();
        if (!r) continue;
        const std::pair<const Mesh*, float> key{r->mesh.get(), r->transform().lossyScale().x};
        bool seen = false;
        for (const auto& a : asked) seen = seen || (a.first == key.first && std::fabs(a.second - key.second) < 1e-5f);
        if (!seen) asked.push_back(key);
        SceneRenderer::paintAhead(*r, grows, seen ? std::vector<std::shared_ptr<const RgbaImage>>{} : textures);
    }
}

bool PuzzleArtLoader::tryApply() {
    if (applied_) return true;
    std::shared_ptr<engine::Mesh> plates, rimMesh;
    if (auto t = Puzzles::textures(index)) {
        for (size_t i = 0; i < pieces.size() && i < t->pieces.size(); ++i) show(pieces[i].get(), t->pieces[i]);
        for (size_t i = 0; i < glows.size() && i < t->glows.size(); ++i) show(glows[i].get(), t->glows[i]);
        show(frame.get(), t->frame);
        plates = t->plates, rimMesh = t->rim;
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
    // Whichever way the player goes on, the next level is painted by the time it is asked for.
    Puzzles::prepare(index < PP_GameManager::kLastLevelObject ? index + 1 : 0, true);
    if (index == PP_GameManager::kNextLevelWrap) Puzzles::prepare(0, true);
    return true;
}
