#pragma once
#include "platform/adkits/BannerLayout.h"
#include "platform/core/Component.h"

namespace engine {

// A banner on screen: a strip saying "Ad" at its position, over the game, kept across scene loads.
class AdBannerStrip : public Component {
    ENGINE_COMPONENT(AdBannerStrip)
public:
    static AdBannerStrip* open(OrlaAdSize size, OrlaAdPosition position);
    OrlaAdSize size() const { return size_; }
    OrlaAdPosition position() const { return position_; }

private:
    void build();
    OrlaAdSize size_ = OrlaAdSize::Banner;
    OrlaAdPosition position_ = OrlaAdPosition::Bottom;
};

}  // namespace engine
