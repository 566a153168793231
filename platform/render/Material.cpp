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

bool Material::hasProperty(std::string_view name) const {
    if (name == kColor || name == kMainTex || findTexture(name)) return true;
    return std::any_of(colors_.begin(), colors_.end(), [&](const ColorProperty& p) { return p.name == name; });
}

}  // namespace engine
