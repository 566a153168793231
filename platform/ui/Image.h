#pragma once
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

// A rectangle of flat colour or a picture, tinted by the colour. Sliced draws the rounded panel look
// (cornerRadius in canvas units); Filled shows only fillAmount of the rect, the way fillMethod says.
// On the software renderer, blended pixels are what a screen costs: keep large images opaque.
class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    std::shared_ptr<Texture> sprite;  // none: flat colour
    ImageType type = ImageType::Simple;
    float cornerRadius = 0;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // see FillOriginHorizontal / FillOriginVertical / FillOrigin360
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Flat images only: blend from `color` at the top to this at the bottom.
    bool verticalGradient = false;
    Color gradientBottom = Color::white();
    // Soft drop shadow under the panel.
    bool shadow = false;
    Color shadowColor = Color::rgb(0x3b2a5c, 0.28f);
    Vec2 shadowOffset{0, -10};
    float shadowBlur = 18;
};

}  // namespace engine
