#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

namespace engine {

// How a surface of the scene looks, addressed by shader property name as games do: "_Color" (the
// main colour, white unless set), "_MainTex" (the main texture, with its offset) and any other
// colour or texture they set ("_TintColor"). The gloss fields say how it takes the light. A value:
// renderers share one through a shared_ptr and copy it when written through them.
class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTex = "_MainTex";

    float specular = 0.45f;    // strength of the highlight; 0 for matt
    float shininess = 40;      // the higher, the smaller the highlight
    bool doubleSided = false;  // back faces drawn too, lit from their own side

    Material() = default;
    explicit Material(Color c) : color_(c) {}

    void setColor(std::string_view name, Color c);
    Color getColor(std::string_view name = kColor) const;  // white when not set
    void setTexture(std::string_view name, std::shared_ptr<Texture> tex);  // null clears it
    std::shared_ptr<Texture> getTexture(std::string_view name = kMainTex) const;
    // Shifts where the texture is sampled, in texture widths and heights; it wraps around.
    void setTextureOffset(std::string_view name, Vec2 offset);
    Vec2 getTextureOffset(std::string_view name = kMainTex) const;
    // "_Color" and "_MainTex" always exist; other names once set.
    bool hasProperty(std::string_view name) const;

    // The main properties without a name lookup.
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture> tex) { mainTexture_ = std::move(tex); }
    Vec2 mainTextureOffset() const { return mainOffset_; }
    void setMainTextureOffset(Vec2 o) { mainOffset_ = o; }

    // A main texture with its pixels kept on the CPU, so that a renderer can paint it into a cached
    // picture. The pixels belong to that texture: they count again whenever it is the main texture
    // once more (a swatch that takes the texture off and puts it back keeps them).
    void setMainTexture(std::shared_ptr<Texture> tex, std::shared_ptr<const RgbaImage> pixels);
    // The main texture's CPU pixels; null when there is no main texture or it came without them.
    const std::shared_ptr<const RgbaImage>& mainTexturePixels() const;

private:
    struct ColorProperty {
        std::string name;
        Color value;
    };
    struct TextureProperty {
        std::string name;
        std::shared_ptr<Texture> texture;
        Vec2 offset;
    };
    const TextureProperty* findTexture(std::string_view name) const;
    TextureProperty& textureSlot(std::string_view name);

    Color color_ = Color::white();
    std::shared_ptr<Texture> mainTexture_;
    Vec2 mainOffset_;
    std::shared_ptr<const RgbaImage> mainPixels_;
    std::weak_ptr<Texture> pixelsOf_;  // the texture mainPixels_ were given with
    std::vector<ColorProperty> colors_;
    std::vector<TextureProperty> textures_;
};

}  // namespace engine
