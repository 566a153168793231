#include "popit/Boards.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "popit/BoardMesh.h"
#include "popit/BoardPainter.h"

namespace Boards {
namespace {

struct Store {
    std::array<const popit::BoardDef*, popit::kBoardCount> byId{};
    std::vector<popit::BoardDef> all;
    std::array<std::shared_ptr<engine::Mesh>, popit::kBoardCount> plates, rims;
    std::array<std::shared_ptr<const engine::RgbaImage>, popit::kBoardCount> bodyPixels;
    uint64_t device = 0;
    std::array<std::shared_ptr<engine::Texture>, popit::kBoardCount> textures, pictures;
};

Store& store() {
    static Store s;
    static const bool loaded = [] {
        s.all = popit::loadBoardsFile(engine::Assets::path("boards/boards.txt"));
        for (const auto& b : s.all)
            if (b.id >= 0 && b.id < popit::kBoardCount) s.byId[static_cast<size_t>(b.id)] = &b;
        return true;
    }();
    (void)loaded;
    return s;
}

// Textures belong to one device: a new device starts the pictures afresh.
Store& onDevice() {
    Store& s = store();
    engine::RenderDevice* d = engine::Graphics::device();
    uint64_t serial = d ? d->serial() : 0;
    if (serial != s.device) {
        s.device = serial;
        s.textures = {};
        s.pictures = {};
    }
    return s;
}

}  // namespace

const popit::BoardDef* get(int id) {
    if (id < 0 || id >= popit::kBoardCount) return nullptr;
    return store().byId[static_cast<size_t>(id)];
}

namespace {
void makeBody(int id) {
    Store& s = store();
    const size_t i = static_cast<size_t>(id);
    if (s.plates[i]) return;
    BoardMesh::Body body = BoardMesh::makeBody(*get(id), kThickness, kBevel);
    s.plates[i] = std::make_shared<engine::Mesh>(std::move(body.plates));
    s.rims[i] = std::make_shared<engine::Mesh>(std::move(body.rim));
}
}  // namespace

std::shared_ptr<engine::Mesh> plates(int id) {
    if (!get(id)) return nullptr;
    makeBody(id);
    return store().plates[static_cast<size_t>(id)];
}

std::shared_ptr<engine::Mesh> rim(int id) {
    if (!get(id)) return nullptr;
    makeBody(id);
    return store().rims[static_cast<size_t>(id)];
}

std::shared_ptr<const engine::RgbaImage> bodyPixels(int id) {
    const popit::BoardDef* b = get(id);
    if (!b || !b->multiColor()) return nullptr;
    Store& s = store();
    auto& slot = s.bodyPixels[static_cast<size_t>(id)];
    if (!slot) {
        // Each is a few megabytes: keep those still on a material, let the rest go.
        for (auto& other : s.bodyPixels)
            if (other && other.use_count() == 1) other.reset();
        engine::Vec2 lo = b->outline[0], hi = b->outline[0];
        for (engine::Vec2 p : b->outline) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        const float span = std::max(hi.x - lo.x, hi.y - lo.y);
        const int size = std::clamp(static_cast<int>(std::ceil(span * kTexturePixelsPerUnit)), 64, kMaxTextureSize);
        slot = std::make_shared<const engine::RgbaImage>(BoardPainter::bodyTexture(*b, size));
    }
    return slot;
}

std::shared_ptr<engine::Texture> bodyTexture(int id) {
    if (!engine::Graphics::device()) return nullptr;
    auto pixels = bodyPixels(id);
    if (!pixels) return nullptr;
    Store& s = onDevice();
    auto& slot = s.textures[static_cast<size_t>(id)];
    if (!slot) {
        for (auto& other : s.textures)
            if (other && other.use_count() == 1) other.reset();
        slot = engine::Graphics::texture(*pixels);
    }
    return slot;
}

std::shared_ptr<engine::Texture> picture(int id) {
    const popit::BoardDef* b = get(id);
    if (!b || !engine::Graphics::device()) return nullptr;
    auto& slot = onDevice().pictures[static_cast<size_t>(id)];
    if (!slot) slot = engine::Graphics::texture(BoardPainter::picture(*b, kPictureSize));
    return slot;
}

}  // namespace Boards
