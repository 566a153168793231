/*
 * Turns authored levels into pictures and board meshes in two stages: painting on background
 * threads, then uploading to the current device. prepare starts the painting, ready polls for the
 * result, wait blocks for it, and textures uploads it and drops the CPU copy. The colour palette
 * takes the same route through palette and the colour, swatch and backdrop getters. One Store
 * holds everything: workMutex guards the handles to background work, while layouts and device
 * textures have no lock and belong to the main thread. A change of device serial empties the
 * texture lists, and what is asked for next is uploaded again.
 */
#include "popitpuzzle/Puzzles.h"

#include <array>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/SharedWork.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "popit/BoardMesh.h"
#include "popitpuzzle/PuzzleBackdrop.h"
#include "popitpuzzle/PuzzleColors.h"

namespace Puzzles {
namespace {

constexpr size_t kCount = popitpuzzle::kLevelCount;

// The colours' texture pixels and button faces, and the backdrop, painted together off the frame.
struct Palette {
    // Held by shared pointer so that a palette stripped of its other pixels can take over the same
    // images without copying them.
    std::vector<std::shared_ptr<const engine::RgbaImage>> colors;
    // An empty list also marks a palette whose pixels were let go; palette(true) then repaints and
    // letGoOfUploadedPixels then has nothing to do.
    std::vector<engine::RgbaImage> swatches;
    engine::RgbaImage backdrop;
};

template <class T>
using Work = engine::SharedWork<const T>;

struct Store {
    std::once_flag loadOnce;
    // Written once, inside levels(), and not changed afterwards, which is why painting threads can
    // read it without a lock and get() can hand out pointers into it.
    std::vector<std::optional<popitpuzzle::PuzzleLevel>> levels;
    std::array<std::optional<PuzzleArt::LevelArt>, kCount> layouts;  // main thread only
    // Guards the handles in work and palette. palette, ready and wait copy a handle out under it
    // and wait on the copy with the lock released, so a long painting does not hold up other
    // users.
    std::mutex workMutex;
    std::array<Work<Prepared>, kCount> work;
    Work<Palette> palette;
    // Main thread only: what is on the current device.
    uint64_t device = 0;
    std::vector<std::shared_ptr<engine::Texture>> colorTextures, swatchTextures;
    std::shared_ptr<engine::Texture> backdropTexture;
    // The order is the order of use: textures() moves a level it returns to the back and evicts
    // from the front.
    std::vector<std::pair<int, std::shared_ptr<const Textures>>> levelTextures;  // most recent last
};

// Never destroyed: a painting thread may still read the levels while the process exits.
Store& store() {
    static Store& s = *new Store;
    return s;
}

// Read on whichever thread asks first; the others wait for it.
const std::vector<std::optional<popitpuzzle::PuzzleLevel>>& levels() {
    Store& s = store();
    std::call_once(s.loadOnce, [&s] {
        s.levels = popitpuzzle::loadLevels(engine::Assets::path("puzzles/shapes.txt"), engine::Assets::path("puzzles/pieces.txt"));
        // Pads a short list with empty slots, so an index checked against kCount can be used here
        // without a second check.
        s.levels.resize(kCount);
    });
    return s.levels;
}

// Works from the level alone and touches neither the Store nor the device, so it can run on a
// worker without a lock.
std::shared_ptr<const Prepared> make(const popitpuzzle::PuzzleLevel& level) {
    auto p = std::make_shared<Prepared>();
    p->art = PuzzleArt::paint(level);
    BoardMesh::Body body = BoardMesh::makeBody(level.shape, kThickness, kBevel);
    p->plates = std::make_shared<engine::Mesh>(std::move(body.plates));
    p->rim = std::make_shared<engine::Mesh>(std::move(body.rim));
    return p;
}

// `kept`: the colours' pixels of a palette whose other pixels were let go, kept as they are.
std::shared_ptr<const Palette> paintPalette(const std::vector<PuzzleColors::Entry>& colors,
                                            std::vector<std::shared_ptr<const engine::RgbaImage>> kept = {}) {
    auto p = std::make_shared<Palette>();
    p->colors = std::move(kept);
    for (const auto& c : colors) {
        // With no kept images each pass adds one; with a full kept list this is false from the
        // start. For three colours and three kept images, only the three swatches and the backdrop
        // are painted.
        if (p->colors.size() < colors.size())
            p->colors.push_back(std::make_shared<const engine::RgbaImage>(PuzzleColors::texture(c, PuzzleColors::kTextureSize)));
        p->swatches.push_back(PuzzleColors::swatch(c, kSwatchSize));
    }
    p->backdrop = PuzzleBackdrop::paintStrip();
    return p;
}

// Runs make on a low-priority thread; the frame makes it itself rather than wait long for it.
template <class T, class Make>
Work<T> inBackground(Make make, bool ahead = false) {
    return Work<T>::start(std::move(make), ahead);
}

template <class T>
bool finished(const Work<T>& f) {
    return f.finished();
}

// `pixels`: with its swatches' and backdrop's pixels, painted again if they were let go (only a
// new device asks for them once they are textures).
const Palette& palette(bool pixels = false) {
    // The reference points into the stored palette. Don't hold it across a later palette(true),
    // letGoOfUploadedPixels or release, which can replace that palette.
    Store& s = store();
    Work<Palette> f;
    {
        std::lock_guard<std::mutex> lock(s.workMutex);
        if (!s.palette.valid()) s.palette = inBackground<Palette>([colors = PuzzleColors::all()] { return paintPalette(colors); });
        f = s.palette;
    }
    const Palette& p = *f.get();  // the store keeps it until release(), which the main thread calls
    if (!pixels || !p.swatches.empty()) return p;
    std::lock_guard<std::mutex> lock(s.workMutex);
    // The repaint runs on the calling thread, under the lock. f still owns the old palette while
    // the store's handle is replaced, so p.colors stays readable; the result is then read through
    // the store, because f goes away on return.
    s.palette = Work<Palette>::made(paintPalette(PuzzleColors::all(), p.colors));
    return *s.palette.get();
}

// Textures belong to one device: a new device starts them afresh.
void onDevice(Store& s, engine::RenderDevice* d) {
    if (s.device == d->serial()) return;
    s.device = d->serial();
    // Sizes the list to the colour count, so callers can index it by a checked colour id straight
    // after onDevice.
    s.colorTextures.assign(PuzzleColors::all().size(), nullptr);
    s.swatchTextures.assign(PuzzleColors::all().size(), nullptr);
    s.backdropTexture = nullptr;
    s.levelTextures.clear();
}

size_t imageBytes(const engine::RgbaImage& img) { return img.rgba.size(); }

// Looks without changing the order of use, and takes no lock, so prepare can call it while it
// holds workMutex.
const Textures* keptTextures(int index) {
    engine::RenderDevice* d = engine::Graphics::device();
    Store& s = store();
    // After a device change the list may still hold the old device's textures until onDevice runs,
    // so a different serial counts as nothing kept.
    if (!d || s.device != d->serial()) return nullptr;
    for (const auto& [i, t] : s.levelTextures)
        if (i == index) return t.get();
    return nullptr;
}

}  // namespace

const popitpuzzle::PuzzleLevel* get(int index) {
    if (index < 0 || static_cast<size_t>(index) >= kCount) return nullptr;
    const auto& slot = levels()[static_cast<size_t>(index)];
    return slot ? &*slot : nullptr;
}

const PuzzleArt::LevelArt* layout(int index) {
    const popitpuzzle::PuzzleLevel* level = get(index);
    if (!level) return nullptr;
    auto& slot = store().layouts[static_cast<size_t>(index)];
    // Computed once per level. The array does not move and its slots are not reset, so the
    // returned pointer stays good.
    if (!slot) slot = PuzzleArt::layout(*level);
    return &*slot;
}

void prepare(int index, bool ahead) {
    if (index < 0 || static_cast<size_t>(index) >= kCount) return;
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.workMutex);
    // The colour panel's pictures come with the first level.
    if (!s.palette.valid()) s.palette = inBackground<Palette>([colors = PuzzleColors::all()] { return paintPalette(colors); });
    auto& slot = s.work[static_cast<size_t>(index)];
    // A valid slot is either under way or made. A level first started with ahead is therefore left
    // as it is when asked for again without it.
    if (slot.valid() || keptTextures(index)) return;
    slot = inBackground<Prepared>([index]() -> std::shared_ptr<const Prepared> {
        // Reading the levels inside the job moves the file reading to the worker when no one has
        // asked for them yet. A missing level finishes with a null result.
        const auto& all = levels();
        const auto& level = all[static_cast<size_t>(index)];
        return level ? make(*level) : nullptr;
    }, ahead);
}

std::shared_ptr<const Prepared> ready(int index) {
    if (index < 0 || static_cast<size_t>(index) >= kCount) return nullptr;
    Store& s = store();
    Work<Prepared> f;
    {
        std::lock_guard<std::mutex> lock(s.workMutex);
        f = s.work[static_cast<size_t>(index)];
    }
    return finished(f) ? f.get() : nullptr;
}

bool isMade(int index) { return keptTextures(index) || ready(index); }

std::shared_ptr<const Prepared> wait(int index) {
    if (!get(index)) return nullptr;
    // Shares the meshes kept with the textures; art stays empty, so the pictures have to come from
    // textures().
    if (const Textures* t = keptTextures(index)) {
        auto p = std::make_shared<Prepared>();
        p->plates = t->plates;
        p->rim = t->rim;
        return p;
    }
    prepare(index);
    Store& s = store();
    Work<Prepared> f;
    {
        std::lock_guard<std::mutex> lock(s.workMutex);
        f = s.work[static_cast<size_t>(index)];
    }
    // Blocks until the job is done, with the lock already released.
    return f.valid() ? f.get() : nullptr;
}

std::shared_ptr<const Textures> textures(int index) {
    engine::RenderDevice* d = engine::Graphics::device();
    if (!d) return nullptr;
    Store& s = store();
    onDevice(s, d);
    auto& kept = s.levelTextures;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].first == index) {
            // Takes its own reference before the erase destroys the entry. With levels 3, 5, 7
            // kept, asking for 5 leaves 3, 7, 5.
            auto t = kept[i].second;
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
            kept.emplace_back(index, t);
            return t;
        }
    // Does not start the work: without an earlier prepare or wait this stays null, and the caller
    // asks again later.
    auto made = ready(index);
    if (!made) return nullptr;
    auto t = std::make_shared<Textures>();
    for (const auto& c : made->art.pieces) t->pieces.push_back(engine::Graphics::texture(c.image)), t->bytes += imageBytes(c.image);
    // The masks are copied, because the painted level they come from is dropped below. They count
    // towards the budget like the textures.
    for (const auto& g : made->art.glows) t->glows.push_back(g.mask), t->bytes += g.mask.alpha.size();
    t->frame = engine::Graphics::texture(made->art.frame.image);
    t->bytes += imageBytes(made->art.frame.image);
    t->plates = made->plates;
    t->rim = made->rim;
    // The newest stays; older levels go while the kept ones are over the budget.
    kept.emplace_back(index, t);
    size_t total = 0;
    for (const auto& k : kept) total += k.second->bytes;
    // Three levels of 3 MiB make 9 MiB against a budget of 8, so the oldest goes and 6 MiB stay.
    // The size test keeps the newest level even if it is over the budget alone. A caller still
    // holding an evicted entry keeps its textures alive.
    while (kept.size() > 1 && total > kKeptTextureBytes) {
        total -= kept.front().second->bytes;
        kept.erase(kept.begin());
    }
    // On textures now: its pixels go.
    std::lock_guard<std::mutex> lock(s.workMutex);
    // An empty slot also lets prepare paint the level again once its textures have been evicted or
    // forgotten.
    s.work[static_cast<size_t>(index)] = {};
    return t;
}

void forgetTextures(int index) {
    auto& kept = store().levelTextures;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].first == index) {
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
            // An index is in the list at most once, so the search ends here; going on would also
            // skip an entry after the erase.
            return;
        }
}

void release() {
    Store& s = store();
    s.levelTextures.clear();
    // Empties the slots but keeps the length: on the same device onDevice returns early and would
    // not size the list again before it is indexed.
    s.colorTextures.assign(s.colorTextures.size(), nullptr);
    s.swatchTextures.assign(s.swatchTextures.size(), nullptr);
    s.backdropTexture = nullptr;
    std::lock_guard<std::mutex> lock(s.workMutex);
    for (auto& w : s.work) w = {};
    s.palette = {};
}

size_t heldBytes() {
    // heldPixelBytes takes and releases the lock itself, so it must not be called with workMutex
    // held.
    size_t total = heldPixelBytes();
    for (const auto& k : store().levelTextures) total += k.second->bytes;
    return total;
}

size_t heldPixelBytes() {
    Store& s = store();
    size_t total = 0;
    std::lock_guard<std::mutex> lock(s.workMutex);
    for (const auto& w : s.work) {
        // Unfinished work is skipped, so counting does not wait for a painting. A job for a
        // missing level finishes with null.
        if (!finished(w) || !w.get()) continue;
        const PuzzleArt::LevelArt& art = w.get()->art;
        for (const auto& c : art.pieces) total += imageBytes(c.image);
        for (const auto& g : art.glows) total += g.mask.alpha.size();
        total += imageBytes(art.frame.image);
    }
    // The colours' own pixels are left out of the sum. After the swatches are let go, this loop
    // and the backdrop both add nothing.
    if (finished(s.palette))
        for (const auto& img : s.palette.get()->swatches) total += imageBytes(img);
    if (finished(s.palette)) total += imageBytes(s.palette.get()->backdrop);
    return total;
}

std::shared_ptr<const engine::RgbaImage> colorPixels(int colorId) {
    const auto& colors = PuzzleColors::all();
    // Checked before palette(), so a bad id neither starts the painting nor waits for it.
    if (colorId < 0 || static_cast<size_t>(colorId) >= colors.size()) return nullptr;
    return palette().colors[static_cast<size_t>(colorId)];
}

std::shared_ptr<engine::Texture> colorTexture(int colorId) {
    auto pixels = colorPixels(colorId);
    engine::RenderDevice* d = engine::Graphics::device();
    if (!pixels || !d) return nullptr;
    Store& s = store();
    // Has to come before the slot is taken, since it may reassign the whole list and leave the
    // reference dangling.
    onDevice(s, d);
    auto& slot = s.colorTextures[static_cast<size_t>(colorId)];
    if (!slot) slot = engine::Graphics::texture(*pixels);
    return slot;
}

std::shared_ptr<engine::Texture> backdropTexture() {
    engine::RenderDevice* d = engine::Graphics::device();
    if (!d) return nullptr;
    Store& s = store();
    onDevice(s, d);
    // Asks for the pixels just when the texture is missing, so a repaint is paid for on a new
    // device and not on later calls.
    if (!s.backdropTexture) s.backdropTexture = d->createTexture(palette(true).backdrop, true);  // opaque: a plain copy
    return s.backdropTexture;
}

void letGoOfUploadedPixels() {
    Store& s = store();
    engine::RenderDevice* d = engine::Graphics::device();
    // A matching serial means the lists below belong to this device. If a single swatch or the
    // backdrop is not uploaded yet, the pixels stay.
    if (!d || s.device != d->serial() || !s.backdropTexture) return;
    for (const auto& t : s.swatchTextures)
        if (!t) return;
    std::lock_guard<std::mutex> lock(s.workMutex);
    if (!finished(s.palette) || s.palette.get()->swatches.empty()) return;
    auto colorsOnly = std::make_shared<Palette>();
    // Carries over the colour images and leaves the swatches empty, which is the cue for
    // palette(true) to repaint.
    colorsOnly->colors = s.palette.get()->colors;
    s.palette = Work<Palette>::made(std::move(colorsOnly));
}

std::shared_ptr<engine::Texture> swatchTexture(int colorId) {
    const auto& colors = PuzzleColors::all();
    engine::RenderDevice* d = engine::Graphics::device();
    if (colorId < 0 || static_cast<size_t>(colorId) >= colors.size() || !d) return nullptr;
    Store& s = store();
    onDevice(s, d);
    auto& slot = s.swatchTextures[static_cast<size_t>(colorId)];
    // After a device change the first swatch or backdrop asked for repaints the swatches and
    // backdrop together; the others then find them ready.
    if (!slot) slot = engine::Graphics::texture(palette(true).swatches[static_cast<size_t>(colorId)]);
    return slot;
}

}  // namespace Puzzles
