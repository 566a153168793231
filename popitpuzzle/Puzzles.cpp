#include "popitpuzzle/Puzzles.h"

#include <array>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "popit/BoardMesh.h"
#include "popitpuzzle/PuzzleColors.h"

namespace Puzzles {
namespace {

constexpr size_t kCount = popitpuzzle::kLevelCount;

struct Store {
    std::vector<std::optional<popitpuzzle::PuzzleLevel>> levels;
    std::array<std::shared_ptr<const PuzzleArt::LevelArt>, kCount> art;
    std::array<std::shared_ptr<engine::Mesh>, kCount> plates, rims;
    std::vector<std::shared_ptr<const engine::RgbaImage>> colorPixels;
    uint64_t device = 0;
    std::vector<std::shared_ptr<engine::Texture>> colorTextures;
};

Store& store() {
    static Store s;
    static const bool loaded = [] {
        s.levels = popitpuzzle::loadLevels(engine::Assets::path("puzzles/shapes.txt"), engine::Assets::path("puzzles/pieces.txt"));
        return true;
    }();
    (void)loaded;
    return s;
}

void makeBody(int index) {
    Store& s = store();
    const size_t i = static_cast<size_t>(index);
    if (s.plates[i]) return;
    BoardMesh::Body body = BoardMesh::makeBody(get(index)->shape, kThickness, kBevel);
    s.plates[i] = std::make_shared<engine::Mesh>(std::move(body.plates));
    s.rims[i] = std::make_shared<engine::Mesh>(std::move(body.rim));
}

}  // namespace

const popitpuzzle::PuzzleLevel* get(int index) {
    if (index < 0 || static_cast<size_t>(index) >= kCount) return nullptr;
    const auto& slot = store().levels[static_cast<size_t>(index)];
    return slot ? &*slot : nullptr;
}

std::shared_ptr<const PuzzleArt::LevelArt> art(int index) {
    const popitpuzzle::PuzzleLevel* level = get(index);
    if (!level) return nullptr;
    auto& slot = store().art[static_cast<size_t>(index)];
    if (!slot) slot = std::make_shared<const PuzzleArt::LevelArt>(PuzzleArt::paint(*level));
    return slot;
}

std::shared_ptr<engine::Mesh> plates(int index) {
    if (!get(index)) return nullptr;
    makeBody(index);
    return store().plates[static_cast<size_t>(index)];
}

std::shared_ptr<engine::Mesh> rim(int index) {
    if (!get(index)) return nullptr;
    makeBody(index);
    return store().rims[static_cast<size_t>(index)];
}

std::shared_ptr<const engine::RgbaImage> colorPixels(int colorId) {
    const auto& colors = PuzzleColors::all();
    if (colorId < 0 || static_cast<size_t>(colorId) >= colors.size()) return nullptr;
    Store& s = store();
    if (s.colorPixels.empty())
        for (const auto& c : colors)
            s.colorPixels.push_back(std::make_shared<const engine::RgbaImage>(PuzzleColors::texture(c, PuzzleColors::kTextureSize)));
    return s.colorPixels[static_cast<size_t>(colorId)];
}

std::shared_ptr<engine::Texture> colorTexture(int colorId) {
    auto pixels = colorPixels(colorId);
    engine::RenderDevice* d = engine::Graphics::device();
    if (!pixels || !d) return nullptr;
    Store& s = store();
    if (s.device != d->serial()) {
        s.device = d->serial();
        s.colorTextures.assign(PuzzleColors::all().size(), nullptr);
    }
    auto& slot = s.colorTextures[static_cast<size_t>(colorId)];
    if (!slot) slot = engine::Graphics::texture(*pixels);
    return slot;
}

}  // namespace Puzzles
