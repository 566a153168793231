/*
 * Each call passes a lambda to each(), which collects the tweens of one object or, given no
 * object, of the whole scene, and runs the lambda on those whose id matches. A null id pointer
 * matches them all, which is how pause() reaches everything on an object.
 */
#include "platform/anim/Tweens.h"

#include <vector>

#include "platform/anim/TweenAnimation.h"
#include "platform/core/World.h"

namespace engine::Tweens {
namespace {

template <class Fn>
int each(const SceneObject* o, const std::string* id, Fn fn) {
    std::vector<TweenAnimation*> all =
        o ? o->getComponents<TweenAnimation>() : World::get().findObjectsOfType<TweenAnimation>(true);
    int n = 0;
    for (TweenAnimation* t : all)
        if (!id || t->id == *id) {
            fn(*t);
            // Counts matches, not changes: play() on a finished tween still adds one.
            ++n;
        }
    return n;
}

}  // namespace

int playById(const std::string& id) { return each(nullptr, &id, [](TweenAnimation& t) { t.play(); }); }
int restartById(const std::string& id) { return each(nullptr, &id, [](TweenAnimation& t) { t.restart(); }); }
int pauseById(const std::string& id) { return each(nullptr, &id, [](TweenAnimation& t) { t.pause(); }); }
int playById(const SceneObject& o, const std::string& id) {
    return each(&o, &id, [](TweenAnimation& t) { t.play(); });
}
int restartById(const SceneObject& o, const std::string& id) {
    return each(&o, &id, [](TweenAnimation& t) { t.restart(); });
}
int pauseById(const SceneObject& o, const std::string& id) {
    return each(&o, &id, [](TweenAnimation& t) { t.pause(); });
}
int pause(const SceneObject& o) { return each(&o, nullptr, [](TweenAnimation& t) { t.pause(); }); }

}  // namespace engine::Tweens
