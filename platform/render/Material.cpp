/*
 * Answers for a surface's colours, textures and offsets by property name. The main colour and main
 * texture sit in fields of their own, and other names go into two small vectors searched from
 * front to back. Setters add a missing entry, while getters leave the vectors as they are and
 * return a default. CPU pixels are kept beside the main texture and handed out only while it is
 * the one they came with.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace engine {

void Material::setColor(std::string_view name, Color c) {
    if (name == kColor) {
        color_ = c;
        return;
    }
    for (ColorProperty& p : colors_)
        if (p.name == name) {
            p.value = c;
            return;
        }
    colors_.push_back({std::string(name), c});
}

Color Material::getColor(std::string_view name) const {
    if (name == kColor) return color_;
    for (const ColorProperty& p : colors_)
        if (p.name == name) return p.value;
    return Color::white();
}

const Material::TextureProperty* Material::findTexture(std::string_view name) const {
    for (const TextureProperty& p : textures_)
        if (p.name == name) return &p;
    return nullptr;
}

// Finds or adds the entry. The reference holds only until the next new name, since growing the
// vector may move its entries, so callers use it at once.
Material::TextureProperty& Material::textureSlot(std::string_view name) {
    for (TextureProperty& p : textures_)
        if (p.name == name) return p;
    textures_.push_back({std::string(name), nullptr, {}});
    return textures_.back();
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> tex) {
    if (name == kMainTex) mainTexture_ = std::move(tex);
    else textureSlot(name).texture = std::move(tex);
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    if (name == kMainTex) return mainTexture_;
    const TextureProperty* p = findTexture(name);
    return p ? p->texture : nullptr;
}

void Material::setTextureOffset(std::string_view name, Vec2 offset) {
    if (name == kMainTex) mainOffset_ = offset;
    else textureSlot(name).offset = offset;
}

Vec2 Material::getTextureOffset(std::string_view name) const {
    if (name == kMainTex) return mainOffset_;
    const TextureProperty* p = findTexture(name);
    return p ? p->offset : Vec2{};
}

void Material::setMainTexture(std::shared_ptr<Texture> tex, std::shared_ptr<const RgbaImage> pixels) {
    // Taken before tex is moved from below; without a texture or without pixels, mainPixels_ ends
    // up null.
    pixelsOf_ = tex;
    mainPixels_ = pixels && tex ? std::move(pixels) : nullptr;
    mainTexture_ = std::move(tex);
}

const std::shared_ptr<const RgbaImage>& Material::mainTexturePixels() const {
    // Gives the returned reference something to point at that outlives the call.
    static const std::shared_ptr<const RgbaImage> none;
    // Same owner: the very texture the pixels came with. A texture made later at the same address
    // has another owner, as the weak reference keeps the old one's counts alive.
    if (!mainTexture_ || !mainPixels_ || pixelsOf_.owner_before(mainTexture_) || mainTexture_.owner_before(pixelsOf_))
        return none;
    return mainPixels_;
}

bool Material::hasProperty(std::string_view name) const {
    // One name can stand in both lists, and either is enough.
    if (name == kColor || name == kMainTex || findTexture(name)) return true;
    return std::any_of(colors_.begin(), colors_.end(), [&](const ColorProperty& p) { return p.name == name; });
}

}  // namespace engine
