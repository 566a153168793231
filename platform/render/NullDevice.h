#pragma once
#include "platform/render/RenderDevice.h"

namespace engine {

// Draws nothing; counts draw calls and makes textures that only know their size.
class NullDevice : public RenderDevice {
public:
    bool screenshot(const std::string& path) override;  // false: there is no picture
    int framesPresented() const { return frames_; }

protected:
    void onBeginFrame() override {}
    void onClear(Color, const Rect*) override {}
    void onEndFrame() override { ++frames_; }
    void onDrawTriangles(const std::vector<Vertex2D>&, const std::vector<int>&, const Texture*) override {}
    void onDrawTexture(const Texture&, Rect, Color, float, Rect, bool) override {}
    void onDrawRect(Rect, Color) override {}
    void onClip(const Rect*) override {}
    std::shared_ptr<Texture> onCreateTexture(const uint8_t* rgba, int width, int height, bool opaque,
                                             bool warpable) override;
    void onUpdateTexture(const Texture&, int, int, int, int, const uint8_t*, int) override {}

private:
    int frames_ = 0;
};

}  // namespace engine
