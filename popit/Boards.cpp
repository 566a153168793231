#include "popit/Boards.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/SharedWork.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "popit/BoardMesh.h"
#include "popit/BoardPainter.h"

namespace Boards {
namespace {
using Clock = std::chrono::steady_clock;

// What a board scene needs of one board, made ahead of it.
struct BodyParts {
    std::shared_ptr<engine::Mesh> plates, rim;
    std::shared_ptr<const engine::RgbaImage> pixels;
};
// Selection pictures painted ahead, one after another on a thread of their own, each handed over
// as soon as it is done (so a card can show it without waiting for the rest).
struct Painting {
    std::mutex m;
    std::condition_variable donePicture;  // after each picture
    std::array<engine::RgbaImage, popit::kBoardCount> out;
    std::array<bool, popit::kBoardCount> wanted{}, done{};
    bool dropped = false;  // let go of (the pop-it scenes were left): paints and keeps no more
};
struct Batch {
    std::shared_ptr<Painting> painting;
    std::shared_future<void> finished;
};

struct Store {
    std::array<const popit::BoardDef*, popit::kBoardCount> byId{};
    std::vector<popit::BoardDef> all;
    std::array<std::shared_ptr<engine::Mesh>, popit::kBoardCount> plates, rims;
    std::array<std::shared_ptr<const engine::RgbaImage>, popit::kBoardCount> bodyPixels;
    // Work ahead, until taken; a board's body is let go once finished.
    std::array<engine::SharedWork<BodyParts>, popit::kBoardCount> bodyAhead;
    std::vector<Batch> picturesAhead;
    uint64_t device = 0;
    std::array<std::shared_ptr<engine::Texture>, popit::kBoardCount> textures, pictures;
};

template <class T>
bool ready(const std::shared_future<T>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
template <class T>
bool ready(const engine::SharedWork<T>& f) {
    return f.finished();
}

// Below the frame: on a busy core the frame goes first.
void belowTheFrame() {
    sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

// The store before the boards file is read: what lets go of pictures needs no boards.
Store& unread() {
    static Store s;
    return s;
}

Store& store() {
    static Store& s = unread();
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
int texturePixels(const popit::BoardDef& b) {
    engine::Vec2 lo = b.outline[0], hi = b.outline[0];
    for (engine::Vec2 p : b.outline) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    return std::clamp(static_cast<int>(std::ceil(span * kTexturePixelsPerUnit)), 64, kMaxTextureSize);
}

BodyParts makeParts(const popit::BoardDef& b, bool pixels) {
    BodyParts p;
    BoardMesh::Body body = BoardMesh::makeBody(b, kThickness, kBevel);
    p.plates = std::make_shared<engine::Mesh>(std::move(body.plates));
    p.rim = std::make_shared<engine::Mesh>(std::move(body.rim));
    if (pixels) p.pixels = std::make_shared<const engine::RgbaImage>(BoardPainter::bodyTexture(b, texturePixels(b)));
    return p;
}

// Takes what was made ahead for the board, made here if the low thread is not done with it.
void takeAhead(Store& s, size_t i) {
    auto& ahead = s.bodyAhead[i];
    if (!ahead.valid()) return;
    BodyParts p = *ahead.get();
    ahead = {};
    if (!s.plates[i]) s.plates[i] = std::move(p.plates), s.rims[i] = std::move(p.rim);
    if (!s.bodyPixels[i] && p.pixels) s.bodyPixels[i] = std::move(p.pixels);
}

void makeBody(int id) {
    Store& s = store();
    const size_t i = static_cast<size_t>(id);
    if (s.plates[i]) return;
    takeAhead(s, i);
    if (s.plates[i]) return;
    BodyParts p = makeParts(*get(id), false);
    s.plates[i] = std::move(p.plates);
    s.rims[i] = std::move(p.rim);
}
}  // namespace

void warmBoard(int id) {
    const popit::BoardDef* b = get(id);
    if (!b) return;
    Store& s = store();
    const size_t i = static_cast<size_t>(id);
    if (s.plates[i] || s.bodyAhead[i].valid()) return;
    const bool pixels = b->multiColor() && !s.bodyPixels[i];
    s.bodyAhead[i] = engine::SharedWork<BodyParts>::start([b, pixels] { return std::make_shared<BodyParts>(makeParts(*b, pixels)); },
                                                          true);
}

namespace {
// A picture painted ahead and not yet taken, or one still being painted; under the batch's lock.
bool covers(const Painting& p, size_t i) { return !p.dropped && p.wanted[i] && (!p.done[i] || !p.out[i].rgba.empty()); }

// Batches that are over and whose pictures were all taken go.
void dropTaken(Store& s) {
    std::erase_if(s.picturesAhead, [](const Batch& b) {
        if (!ready(b.finished)) return false;
        std::lock_guard lock(b.painting->m);
        for (size_t i = 0; i < b.painting->out.size(); ++i)
            if (covers(*b.painting, i)) return false;
        return true;
    });
}

// The pixels painted ahead for board i, taken out of their batch; empty when there are none yet.
// A batch still to paint it is waited for until `until` at most: its thread runs below every other
// program, so on a busy machine a wait with no end could last seconds.
engine::RgbaImage takePainted(Store& s, size_t i, Clock::time_point until, bool* pending) {
    for (Batch& b : s.picturesAhead) {
        Painting& p = *b.painting;
        std::unique_lock lock(p.m);
        if (!covers(p, i)) continue;
        if (!p.donePicture.wait_until(lock, until, [&] { return p.done[i] || p.dropped; })) {
            *pending = true;
            continue;
        }
        engine::RgbaImage img = std::move(p.out[i]);
        p.out[i] = {};
        return img;
    }
    return {};
}
}  // namespace

bool warmPictures(int first, int count) {
    Store& s = store();
    dropTaken(s);
    auto painting = std::make_shared<Painting>();
    bool any = false;
    const size_t from = static_cast<size_t>(std::max(first, 0));
    const size_t to = static_cast<size_t>(std::clamp(first + count, 0, popit::kBoardCount));
    for (size_t i = from; i < to; ++i) {
        bool covered = false;
        for (const Batch& b : s.picturesAhead) {
            std::lock_guard lock(b.painting->m);
            covered = covered || covers(*b.painting, i);
        }
        any |= painting->wanted[i] = s.byId[i] && !s.pictures[i] && !covered;
    }
    if (!any) return false;
    std::array<const popit::BoardDef*, popit::kBoardCount> boards = s.byId;
    auto finished = std::async(std::launch::async, [boards, painting] {
                        belowTheFrame();
                        for (size_t i = 0; i < boards.size(); ++i) {
                            if (!painting->wanted[i]) continue;
                            {
                                std::lock_guard lock(painting->m);
                                if (painting->dropped) return;
                            }
                            engine::RgbaImage img = BoardPainter::picture(*boards[i], kPictureSize);
                            std::lock_guard lock(painting->m);
                            if (!painting->dropped) painting->out[i] = std::move(img);
                            painting->done[i] = true;
                            painting->donePicture.notify_all();
                        }
                    }).share();
    s.picturesAhead.push_back({std::move(painting), std::move(finished)});
    return true;
}

void keepPictures(int count) {
    Store& s = onDevice();
    for (size_t i = static_cast<size_t>(std::clamp(count, 0, popit::kBoardCount)); i < s.pictures.size(); ++i) {
        s.pictures[i].reset();
        for (Batch& b : s.picturesAhead) {
            std::lock_guard lock(b.painting->m);
            b.painting->out[i] = {};
        }
    }
    dropTaken(s);
}

void release() {
    Store& s = unread();  // needs no boards: the opening scene must not read the file for it
    s.plates = {};
    s.rims = {};
    s.bodyPixels = {};
    s.textures = {};
    s.pictures = {};
    for (auto& f : s.bodyAhead)
        if (ready(f)) f = {};
    // A batch still painting stops at its next picture and keeps nothing; it is kept until it has
    // stopped, as dropping its future would wait for it.
    for (Batch& b : s.picturesAhead) {
        std::lock_guard lock(b.painting->m);
        b.painting->dropped = true;
        b.painting->out = {};
    }
    std::erase_if(s.picturesAhead, [](const Batch& b) { return ready(b.finished); });
}

void waitWarm() {
    Store& s = store();
    for (auto& f : s.bodyAhead)
        if (f.valid()) f.get();
    for (const Batch& b : s.picturesAhead) b.finished.wait();
}

size_t heldBytes() {
    Store& s = store();
    size_t n = 0;
    for (const auto& meshes : {&s.plates, &s.rims})
        for (const auto& m : *meshes)
            if (m)
                n += m->positions.size() * sizeof(engine::Vec3) * 2 + m->uvs.size() * sizeof(engine::Vec2) +
                     m->indices.size() * sizeof(int);
    for (const auto& p : s.bodyPixels)
        if (p) n += p->rgba.size();
    for (const auto& textures : {&s.textures, &s.pictures})
        for (const auto& t : *textures)
            if (t) n += static_cast<size_t>(t->width()) * t->height() * 4;
    for (const Batch& b : s.picturesAhead) {
        std::lock_guard lock(b.painting->m);
        for (const auto& img : b.painting->out) n += img.rgba.size();
    }
    for (const auto& f : s.bodyAhead)
        if (ready(f)) {
            const BodyParts& p = *f.get();
            for (const auto* m : {p.plates.get(), p.rim.get()})
                n += m->positions.size() * sizeof(engine::Vec3) * 2 + m->uvs.size() * sizeof(engine::Vec2) +
                     m->indices.size() * sizeof(int);
            if (p.pixels) n += p.pixels->rgba.size();
        }
    return n;
}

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
        takeAhead(s, static_cast<size_t>(id));
        if (!slot) slot = std::make_shared<const engine::RgbaImage>(BoardPainter::bodyTexture(*b, texturePixels(*b)));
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

namespace {
// `make`: paints it here when no batch is to paint it.
std::shared_ptr<engine::Texture> pictureOf(int id, Clock::time_point until, bool make) {
    const popit::BoardDef* b = get(id);
    if (!b || !engine::Graphics::device()) return nullptr;
    Store& s = onDevice();
    const size_t i = static_cast<size_t>(id);
    auto& slot = s.pictures[i];
    if (slot) return slot;
    bool pending = false;
    engine::RgbaImage painted = takePainted(s, i, until, &pending);
    dropTaken(s);
    if (!painted.rgba.empty()) slot = engine::Graphics::texture(painted);  // uploaded: the pixels go
    else if (make && !pending) slot = engine::Graphics::texture(BoardPainter::picture(*b, kPictureSize));
    return slot;
}
}  // namespace

std::shared_ptr<engine::Texture> picture(int id, Clock::time_point until) { return pictureOf(id, until, true); }
std::shared_ptr<engine::Texture> readyPicture(int id) { return pictureOf(id, Clock::time_point::min(), false); }

bool uploadAhead() {
    if (!engine::Graphics::device() || unread().picturesAhead.empty()) return false;
    Store& s = onDevice();
    for (size_t i = 0; i < s.pictures.size(); ++i) {
        if (s.pictures[i]) continue;
        bool painted = false;
        for (const Batch& b : s.picturesAhead) {
            std::lock_guard lock(b.painting->m);
            painted = painted || (b.painting->done[i] && !b.painting->out[i].rgba.empty());
        }
        if (painted) return readyPicture(static_cast<int>(i)) != nullptr;
    }
    return false;
}

}  // namespace Boards
