#include "platform/render/LargePictureCache.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/SpriteRasterizer.h"

namespace engine {

Rect largestOpaqueRect(const RgbaImage& img) {
    // Row by row, the height of the opaque column above each pixel; the largest rectangle under
    // that skyline, by a stack of rising heights. A pixel walled in by opaque ones counts as opaque:
    // a sample lost on the seam of two triangles leaves such a speck, and the core is better without.
    auto opaque = [&](int x, int y) {
        if (img.at(x, y)[3] == 255) return true;
        if (x == 0 || y == 0 || x + 1 == img.width || y + 1 == img.height) return false;
        return img.at(x - 1, y)[3] == 255 && img.at(x + 1, y)[3] == 255 && img.at(x, y - 1)[3] == 255 &&
               img.at(x, y + 1)[3] == 255;
    };
    std::vector<int> height(static_cast<size_t>(img.width) + 1, 0), stack;
    stack.reserve(height.size());
    Rect best;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) height[x] = opaque(x, y) ? height[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= img.width; ++x) {
            while (!stack.empty() && height[stack.back()] >= height[x]) {
                int h = height[stack.back()];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                float area = static_cast<float>(h) * (x - left);
                if (area > best.w * best.h)
                    best = {static_cast<float>(left), static_cast<float>(y - h + 1), static_cast<float>(x - left),
                            static_cast<float>(h)};
            }
            stack.push_back(x);
        }
    }
    return best;
}

LargePictureCache::LargePictureCache(RenderDevice& device, const Light& light, size_t capacity)
    : device_(device), light_(light), cache_(capacity) {}

void LargePictureCache::setLight(const Light& light) {
    light_ = light;
    cache_.clear();
}

LargePicture LargePictureCache::get(const Mesh& mesh, Color color, int sizePx, const SpriteLook& look) {
    if (mesh.empty() || sizePx <= 2 || sizePx > 2048) {
        Log::warn("Render: no picture for mesh '" + mesh.id + "' at " + std::to_string(sizePx) + " px");
        return {};
    }
    std::string key = pictureKey(mesh.id, color, sizePx, look);
    if (LargePicture* hit = mesh.id.empty() ? nullptr : cache_.find(key)) return *hit;

    const Mat4 model = Mat4::rotate(look.rotation.normalized());
    const float extent = meshExtent(mesh, model) * sizePx / (sizePx - 2.0f);  // a pixel of margin
    Surface s;
    s.color = color;
    s.specular = look.specular;
    s.shininess = look.shininess;
    s.doubleSided = look.doubleSided;
    RgbaImage img = rasterizeShaded(mesh, model, s, light_, sizePx, extent, look.texture);
    ++renders_;
    if (img.rgba.empty()) return {};
    LargePicture pic;
    pic.whole = {device_.createTexture(img), extent};
    if (!pic.whole) return {};
    Rect core = largestOpaqueRect(img);
    // A small core saves less than its extra copies cost.
    if (core.w * core.h >= 0.25f * sizePx * sizePx) {
        RgbaImage part(static_cast<int>(core.w), static_cast<int>(core.h));
        for (int y = 0; y < part.height; ++y)
            std::copy_n(img.at(static_cast<int>(core.x), static_cast<int>(core.y) + y), part.width * 4, part.at(0, y));
        pic.core = device_.createTexture(part, true);
        pic.corePx = {core.x, sizePx - core.y - core.h, core.w, core.h};
    }
    if (mesh.id.empty()) return pic;  // nothing to key it by: made again next time
    return cache_.put(key, pic);
}

}  // namespace engine
