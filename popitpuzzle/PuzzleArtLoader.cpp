#include "popitpuzzle/PuzzleArtLoader.h"

#include "platform/render/GraphicsContext.h"
#include "popitpuzzle/PP_GameManager.h"
#include "popitpuzzle/Puzzles.h"

using namespace engine;

namespace {
void show(SpriteRenderer* s, const PuzzleArt::Cutout& c) {
    if (!s) return;
    s->texture = Graphics::texture(c.image);
    s->color = Color::white();
}
}  // namespace

bool PuzzleArtLoader::tryApply() {
    if (applied_) return true;
    auto made = Puzzles::ready(index);
    if (!made) return false;
    const auto& art = made->art;
    for (size_t i = 0; i < pieces.size() && i < art.pieces.size(); ++i) show(pieces[i].get(), art.pieces[i]);
    for (size_t i = 0; i < glows.size() && i < art.glows.size(); ++i) show(glows[i].get(), art.glows[i]);
    show(frame.get(), art.frame);
    if (body) body->mesh = made->plates;
    if (rim) rim->mesh = made->rim;
    applied_ = true;
    // Whichever way the player goes on, the next level is painted by the time it is asked for.
    Puzzles::prepare(index < PP_GameManager::kLastLevelObject ? index + 1 : 0);
    if (index == PP_GameManager::kNextLevelWrap) Puzzles::prepare(0);
    return true;
}
