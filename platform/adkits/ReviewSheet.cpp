#include "platform/adkits/ReviewSheet.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

Ref<ReviewSheet> ReviewSheet::current_;

ReviewSheet* ReviewSheet::open() {
    SceneObject* root = World::get().create("ReviewSheet");
    World::get().keepAcrossLoads(root);
    auto* s = root->addComponent<ReviewSheet>();
    s->build();
    current_ = s;
    return s;
}

ReviewSheet* ReviewSheet::current() { return current_.get(); }

void ReviewSheet::build() {
    SceneObject& root = object();
    root.ui().sizeDelta = {1080, 1920};
    World::get().create("ReviewBackdrop", &root)->stretch();
    SceneObject* panel = World::get().create("ReviewPanel", &root);
    panel->place({0.5f, 0.0f}, {0, 0}, {1080, 640}, {0.5f, 0.0f});
    World::get().create("ReviewTitle", panel)->place({0.5f, 1.0f}, {0, -90}, {980, 100});
    for (int i = 1; i <= 5; ++i)
        World::get().create("ReviewStar" + std::to_string(i), panel)->place({0.5f, 1.0f}, {(i - 3) * 180.0f, -280}, {160, 160});
    World::get().create("ReviewClose", panel)->place({0.5f, 0.0f}, {0, 110}, {420, 140});
}

void ReviewSheet::rate(int stars) {
    if (stars < 1 || stars > 5) {
        Log::warn("Review: a rating of " + std::to_string(stars) + " stars is out of range; ignored");
        return;
    }
    if (closed_) return;
    World::get().destroy(&object());
    finish(stars);
}

void ReviewSheet::close() {
    if (closed_) return;
    World::get().destroy(&object());
    finish(0);
}

void ReviewSheet::onDestroy() { finish(0); }

void ReviewSheet::finish(int stars) {
    if (closed_) return;
    closed_ = true;
    if (onClosed) onClosed(stars);
}

}  // namespace engine
