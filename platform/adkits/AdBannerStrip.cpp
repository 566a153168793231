#include "platform/adkits/AdBannerStrip.h"

#include "platform/core/World.h"

namespace engine {

AdBannerStrip* AdBannerStrip::open(OrlaAdSize size, OrlaAdPosition position) {
    SceneObject* root = World::get().create("AdBanner");
    World::get().keepAcrossLoads(root);
    auto* b = root->addComponent<AdBannerStrip>();
    b->size_ = size;
    b->position_ = position;
    b->build();
    return b;
}

void AdBannerStrip::build() {
    SceneObject& root = object();
    root.ui().sizeDelta = {kCanvasWidth, kCanvasHeight};
    const Rect r = bannerRect(size_, position_);
    SceneObject* strip = World::get().create("AdBannerStrip", &root);
    strip->place({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0});
    World::get().create("AdBannerText", strip)->stretch();
}

}  // namespace engine
