#include "platform/adkits/AdBannerStrip.h"

#include "platform/adkits/AdKits.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace engine {

AdBannerStrip* AdBannerStrip::open(OrlaAdSize size, OrlaAdPosition position) {
    SceneObject* root = makeCanvas("AdBanner", AdKits::kBannerSortingOrder);
    World::get().keepAcrossLoads(root);
    auto* b = root->addComponent<AdBannerStrip>();
    b->size_ = size;
    b->position_ = position;
    b->build();
    return b;
}

void AdBannerStrip::build() {
    // The strip takes the touches on it, as a real banner does; it is only as big as the size asks.
    SceneObject* strip = makePanel(&object(), "AdBannerStrip", UiPlace::rect(bannerRect(size_, position_)),
                                   Color::rgb(0xf4f1fa), 0, true);
    makeText(strip, "AdBannerText", "Ad", 64, Color::rgb(0x3b2a5c))->getComponent<Text>()->bold = true;
}

}  // namespace engine
