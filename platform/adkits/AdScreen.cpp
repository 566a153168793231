#include "platform/adkits/AdScreen.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {

Ref<AdScreen> AdScreen::current_;

AdScreen* AdScreen::open(const Spec& spec) {
    SceneObject* root = World::get().create("AdScreen");
    World::get().keepAcrossLoads(root);
    auto* s = root->addComponent<AdScreen>();
    s->spec_ = spec;
    s->countdown_ = AdCountdown(spec.lengthSeconds);
    s->openedFrame_ = Time::frameCount();
    s->build();
    current_ = s;
    return s;
}

AdScreen* AdScreen::current() { return current_.get(); }

void AdScreen::build() {
    SceneObject& root = object();
    root.ui().sizeDelta = {1080, 1920};
    SceneObject* backdrop = World::get().create("AdBackdrop", &root);
    backdrop->stretch();
    SceneObject* panel = World::get().create("AdPanel", &root);
    panel->place({0.5f, 0.5f}, {0, 0}, {960, 1500});
    World::get().create("AdTitle", panel)->place({0.5f, 1.0f}, {0, -160}, {860, 140});
    World::get().create("AdNetwork", panel)->place({0.5f, 1.0f}, {0, -300}, {860, 90});
    label_ = World::get().create("AdCountdown", panel);
    label_->place({0.5f, 0.0f}, {0, 200}, {860, 110});
    World::get().create("AdClose", &root)->place({1.0f, 1.0f}, {-110, -110}, {160, 160});
}

void AdScreen::onFrame() {
    if (closed_ || Time::frameCount() == openedFrame_) return;  // the opening frame is not watched time
    const auto dt = static_cast<int64_t>(std::llround(static_cast<double>(Time::unscaledDeltaTime()) * 1e6));
    if (countdown_.advance(dt) && onWatched) onWatched();
}

void AdScreen::close() {
    if (closed_) return;
    World::get().destroy(&object());
    finish();
}

void AdScreen::click() {
    if (!closed_ && onClicked) onClicked();
}

void AdScreen::onDestroy() { finish(); }

void AdScreen::finish() {
    if (closed_) return;
    closed_ = true;
    if (onClosed) onClosed(watched());
}

}  // namespace engine
