#include "popitpuzzle/PuzzleArtLoader.h"

#include "popitpuzzle/PP_GameManager.h"
#include "popitpuzzle/Puzzles.h"

using namespace engine;

namespace {
void show(SpriteRenderer* s, const std::shared_ptr<Texture>& t) {
    if (!s) return;
    s->texture = t;
    s->color = Color::white();
}
}  // namespace

bool PuzzleArtLoader::tryApply() {
    if (applied_) return true;
    auto made = Puzzles::ready(index);
    if (!made) return false;
    if (auto t = Puzzles::textures(index)) {
        for (size_t i = 0; i < pieces.size() && i < t->pieces.size(); ++i) show(pieces[i].get(), t->pieces[i]);
        for (size_t i = 0; i < glows.size() && i < t->glows.size(); ++i) show(glows[i].get(), t->glows[i]);
        show(frame.get(), t->frame);
    }
    if (body) body->mesh = made->plates;
    if (rim) rim->mesh = made->rim;
    applied_ = true;
    // Whichever way the player goes on, the next level is painted by the time it is asked for.
    Puzzles::prepare(index < PP_GameManager::kLastLevelObject ? index + 1 : 0);
    if (index == PP_GameManager::kNextLevelWrap) Puzzles::prepare(0);
    return true;
}
