#include "popitpuzzle/Puzzles.h"

#include <array>
#include <future>
#include <mutex>
#include <optional>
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
    std::array<std::optional<PuzzleArt::LevelArt>, kCount> layouts;
    std::mutex workMutex;
    std::array<std::shared_future<std::shared_ptr<const Prepared>>, kCount> work;
    std::vector<std::shared_ptr<const engine::RgbaImage>> colorPixels;
    uint64_t device = 0;
    std::vector<std::shared_ptr<engine::Texture>> colorTextures, swatchTextures;
    std::vector<engine::RgbaImage> swatches;
    std::vector<std::pair<int, std::shared_ptr<const Textures>>> levelTextures;  // most recent last
};

constexpr size_t kKeptLevelTextures = 3;

Store& store() {
    static Store s;
    static const bool loaded = [] {
        s.levels = popitpuzzle::loadLevels(engine::Assets::path("puzzles/shapes.txt"), engine::Assets::path("puzzles/pieces.txt"));
        return true;
    }();
    (void)loaded;
    return s;
}

std::shared_ptr<const Prepared> make(const popitpuzzle::PuzzleLevel* level) {
    auto p = std::make_shared<Prepared>();
    p->art = PuzzleArt::paint(*level);
    BoardMesh::Body body = BoardMesh::makeBody(level->shape, kThickness, kBevel);
    p->plates = std::make_shared<engine::Mesh>(std::move(body.plates));
    p->rim = std::make_shared<engine::Mesh>(std::move(body.rim));
    return p;
}

// Textures belong to one device: a new device starts them afresh.
void onDevice(Store& s, engine::RenderDevice* d) {
    if (s.device == d->serial()) return;
    s.device = d->serial();
    s.colorTextures.assign(PuzzleColors::all().size(), nullptr);
    s.swatchTextures.assign(PuzzleColors::all().size(), nullptr);
    s.levelTextures.clear();
}

}  // namespace

const popitpuzzle::PuzzleLevel* get(int index) {
    if (index < 0 || static_cast<size_t>(index) >= kCount) return nullptr;
    const auto& slot = store().levels[static_cast<size_t>(index)];
    return slot ? &*slot : nullptr;
}

const PuzzleArt::LevelArt* layout(int index) {
    const popitpuzzle::PuzzleLevel* level = get(index);
    if (!level) return nullptr;
    auto& slot = store().layouts[static_cast<size_t>(index)];
    if (!slot) slot = PuzzleArt::layout(*level);
    return &*slot;
}

void prepare(int index) {
    const popitpuzzle::PuzzleLevel* level = get(index);
    if (!level) return;
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.workMutex);
    auto& slot = s.work[static_cast<size_t>(index)];
    if (!slot.valid()) slot = std::async(std::launch::async, make, level).share();
}

std::shared_ptr<const Prepared> ready(int index) {
    if (!get(index)) return nullptr;
    Store& s = store();
    std::shared_future<std::shared_ptr<const Prepared>> f;
    {
        std::lock_guard<std::mutex> lock(s.workMutex);
        f = s.work[static_cast<size_t>(index)];
    }
    if (!f.valid() || f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    return f.get();
}

std::shared_ptr<const Prepared> wait(int index) {
    prepare(index);
    if (!get(index)) return nullptr;
    Store& s = store();
    std::shared_future<std::shared_ptr<const Prepared>> f;
    {
        std::lock_guard<std::mutex> lock(s.workMutex);
        f = s.work[static_cast<size_t>(index)];
    }
    return f.get();
}

std::shared_ptr<const Textures> textures(int index) {
    engine::RenderDevice* d = engine::Graphics::device();
    if (!d) return nullptr;
    Store& s = store();
    onDevice(s, d);
    auto& kept = s.levelTextures;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].first == index) {
            auto t = kept[i].second;
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
            kept.emplace_back(index, t);
            return t;
        }
    auto made = ready(index);
    if (!made) return nullptr;
    auto t = std::make_shared<Textures>();
    for (const auto& c : made->art.pieces) t->pieces.push_back(engine::Graphics::texture(c.image));
    for (const auto& c : made->art.glows) t->glows.push_back(engine::Graphics::texture(c.image));
    t->frame = engine::Graphics::texture(made->art.frame.image);
    if (kept.size() >= kKeptLevelTextures) kept.erase(kept.begin());
    kept.emplace_back(index, t);
    return t;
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
    onDevice(s, d);
    auto& slot = s.colorTextures[static_cast<size_t>(colorId)];
    if (!slot) slot = engine::Graphics::texture(*pixels);
    return slot;
}

std::shared_ptr<engine::Texture> swatchTexture(int colorId) {
    const auto& colors = PuzzleColors::all();
    engine::RenderDevice* d = engine::Graphics::device();
    if (colorId < 0 || static_cast<size_t>(colorId) >= colors.size() || !d) return nullptr;
    Store& s = store();
    if (s.swatches.empty())
        for (const auto& c : colors) s.swatches.push_back(PuzzleColors::swatch(c, kSwatchSize));
    onDevice(s, d);
    auto& slot = s.swatchTextures[static_cast<size_t>(colorId)];
    if (!slot) slot = engine::Graphics::texture(s.swatches[static_cast<size_t>(colorId)]);
    return slot;
}

}  // namespace Puzzles
