#pragma once
#include "platform/adkits/BannerLayout.h"
#include "platform/adkits/OrlaAd.h"
#include "platform/core/SceneObject.h"

namespace engine {


// An Orla banner: once loaded it puts its strip up at its position and keeps it there until hidden
// or destroyed.
class OrlaBannerView : public OrlaAd {
public:
    OrlaBannerView(std::string unitId, OrlaAdSize size, OrlaAdPosition position);
    ~OrlaBannerView() override;
    OrlaAdSize size() const { return size_; }
    OrlaAdPosition position() const { return position_; }

    void show() override;  // puts the strip back after hide()
    void hide();
    void destroy() override;
    bool onScreen() const { return static_cast<bool>(strip_); }
    SceneObject* strip() const { return strip_.get(); }

private:
    void loadFilled() override;
    void removeStrip();

    OrlaAdSize size_;
    OrlaAdPosition position_;
    Ref<SceneObject> strip_;
};

}  // namespace engine
