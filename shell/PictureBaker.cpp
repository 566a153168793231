#include "shell/PictureBaker.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/BackgroundWork.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"

namespace PictureBaker {
namespace {
enum class State { Queued, Painting, Painted };
struct Entry {
    State state = State::Queued;
    Paint paint;
    std::shared_ptr<engine::RgbaImage> pixels;  // until uploaded
    bool hurried = false;  // a painting of its own is under way
};

// One thread for the whole run, started on the first request. It is detached and its state never
// freed: it may be mid-picture when the game exits.
struct Baker {
    std::mutex m;
    std::condition_variable cv;
    std::map<std::string, Entry> entries;
    std::deque<std::string> queue;
    bool started = false;
    bool busy = false;  // a painting is in hand (its entry may be painted by the frame meanwhile)
    int hurrying = 0;   // hurried paintings under way

    void start() {
        if (started) return;
        started = true;
        std::thread([this] { run(); }).detach();
    }
    void run() {
        // In the idle class: on one core a frame is never held up by a painting (a frame that
        // wants a picture still in hand paints it itself), which fills the time between frames.
        engine::lowerThisThread(true);
        std::unique_lock lock(m);
        for (;;) {
            cv.wait(lock, [&] { return !queue.empty(); });
            std::string key = queue.front();
            queue.pop_front();
            auto it = entries.find(key);
            if (it == entries.end() || it->second.state != State::Queued) {
                cv.notify_all();  // painted on the main thread meanwhile
                continue;
            }
            it->second.state = State::Painting;
            Paint paint = it->second.paint;
            busy = true;
            lock.unlock();
            auto pixels = std::make_shared<engine::RgbaImage>(paint());
            lock.lock();
            busy = false;
            keep(key, std::move(pixels));
            cv.notify_all();
        }
    }
    // Kept unless painted meanwhile (by the frame or a hurried copy), or let go and asked for again.
    void keep(const std::string& key, std::shared_ptr<engine::RgbaImage> pixels) {
        if (auto e = entries.find(key); e != entries.end() && e->second.state == State::Painting) {
            e->second.pixels = std::move(pixels);
            e->second.state = State::Painted;
            e->second.paint = nullptr;
            e->second.hurried = false;
        }
    }
};
Baker& baker() {
    static Baker* b = new Baker;
    return *b;
}

// Uploaded pictures, per device; main thread only.
struct Kept {
    std::shared_ptr<engine::Texture> texture;
    uint64_t lastUse = 0;
};
using KeptMap = std::map<std::pair<std::string, uint64_t>, Kept>;
KeptMap& textures() {
    static KeptMap t;
    return t;
}
size_t g_budget = kDefaultBudget;
size_t g_keptBytes = 0;
uint64_t g_uses = 0;

size_t bytesOf(const engine::Texture& t) { return static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4; }

// Forgets the painting too, so that asking again paints it anew.
void forget(Baker& b, KeptMap::iterator it) {
    if (it->second.texture) g_keptBytes -= bytesOf(*it->second.texture);
    {
        std::lock_guard lock(b.m);
        auto e = b.entries.find(it->first.first);
        if (e != b.entries.end() && e->second.state == State::Painted && !e->second.pixels) b.entries.erase(e);
    }
    textures().erase(it);
}

// Only pictures that nothing else holds free memory when let go.
void fitBudget(size_t budget) {
    Baker& b = baker();
    while (g_keptBytes > budget) {
        auto oldest = textures().end();
        for (auto it = textures().begin(); it != textures().end(); ++it)
            if (it->second.texture.use_count() <= 1 && (oldest == textures().end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == textures().end()) return;
        forget(b, oldest);
    }
}

std::shared_ptr<engine::Texture> upload(const std::string& key, engine::RenderDevice& dev, const engine::RgbaImage& img) {
    auto tex = dev.createTexture(img);
    Kept& k = textures()[{key, dev.serial()}];
    if (k.texture) g_keptBytes -= bytesOf(*k.texture);
    k.texture = tex;
    k.lastUse = ++g_uses;
    if (tex) g_keptBytes += bytesOf(*tex);
    fitBudget(g_budget);
    return tex;
}

void queueLocked(Baker& b, const std::string& key, const Paint& paint) {
    Entry& e = b.entries[key];
    e.state = State::Queued;
    e.paint = paint;
    e.pixels.reset();
    b.queue.push_back(key);
    b.start();
    b.cv.notify_all();
}

std::shared_ptr<engine::Texture> uploaded(const std::string& key, engine::RenderDevice& dev) {
    auto it = textures().find({key, dev.serial()});
    if (it == textures().end()) return nullptr;
    it->second.lastUse = ++g_uses;
    return it->second.texture;
}
}  // namespace

void request(const std::string& key, Paint paint) {
    auto* dev = engine::Graphics::device();
    if (dev && uploaded(key, *dev)) return;
    Baker& b = baker();
    std::lock_guard lock(b.m);
    auto it = b.entries.find(key);
    if (it != b.entries.end() && (it->second.state != State::Painted || it->second.pixels)) return;
    queueLocked(b, key, paint);  // never asked, or uploaded to another device and let go
}

std::shared_ptr<engine::Texture> ready(const std::string& key, const Paint& paint) {
    auto* dev = engine::Graphics::device();
    if (!dev) return nullptr;
    if (auto t = uploaded(key, *dev)) return t;
    Baker& b = baker();
    std::shared_ptr<engine::RgbaImage> pixels;
    {
        std::lock_guard lock(b.m);
        auto it = b.entries.find(key);
        if (it == b.entries.end() || (it->second.state == State::Painted && !it->second.pixels)) {
            queueLocked(b, key, paint);
            return nullptr;
        }
        if (it->second.state != State::Painted) return nullptr;
        pixels = std::move(it->second.pixels);
    }
    return upload(key, *dev, *pixels);
}

std::shared_ptr<engine::Texture> now(const std::string& key, const Paint& paint) {
    auto* dev = engine::Graphics::device();
    if (!dev) return nullptr;
    if (auto t = uploaded(key, *dev)) return t;
    Baker& b = baker();
    std::shared_ptr<engine::RgbaImage> pixels;
    {
        std::unique_lock lock(b.m);
        auto it = b.entries.find(key);
        if (it != b.entries.end() && it->second.state == State::Painted && it->second.pixels) {
            pixels = std::move(it->second.pixels);
        } else {
            // Not started, still in hand on the thread (which waits below every frame, so waiting
            // for it could take long on a busy core), or let go after another device's upload:
            // painted here; the thread skips a queued copy and drops one it finishes.
            Entry& e = b.entries[key];
            e.state = State::Painted;
            e.paint = nullptr;
            e.hurried = false;  // a hurried copy is dropped
            lock.unlock();
            return upload(key, *dev, paint());
        }
    }
    return upload(key, *dev, *pixels);
}

void setBudget(size_t bytes) {
    g_budget = bytes;
    fitBudget(g_budget);
}

size_t keptBytes() { return g_keptBytes; }

void trim() { fitBudget(0); }

void trim(const std::string& prefix) {
    Baker& b = baker();
    for (auto it = textures().begin(); it != textures().end();) {
        auto next = std::next(it);
        if (it->first.first.starts_with(prefix) && it->second.texture.use_count() <= 1) forget(b, it);
        it = next;
    }
}

void letGo(const std::string& key) {
    auto& kept = textures();
    const auto first = kept.lower_bound({key, 0});
    for (auto it = first; it != kept.end() && it->first.first == key; ++it)
        if (it->second.texture.use_count() > 1) return;  // on a screen: it stays, and so does its painting
    for (auto it = first; it != kept.end() && it->first.first == key;) {
        if (it->second.texture) g_keptBytes -= bytesOf(*it->second.texture);
        it = kept.erase(it);
    }
    // The thread skips a queued key it no longer finds and drops a painting whose entry went.
    Baker& b = baker();
    std::lock_guard lock(b.m);
    b.entries.erase(key);
}

size_t heldBytes(const std::string& key) {
    size_t n = 0;
    for (auto it = textures().lower_bound({key, 0}); it != textures().end() && it->first.first == key; ++it)
        if (it->second.texture) n += bytesOf(*it->second.texture);
    Baker& b = baker();
    std::lock_guard lock(b.m);
    if (auto e = b.entries.find(key); e != b.entries.end() && e->second.pixels) n += e->second.pixels->rgba.size();
    return n;
}

void hurry(const std::vector<Picture>& pictures) {
    auto* dev = engine::Graphics::device();
    Baker& b = baker();
    std::vector<Picture> todo;
    {
        std::lock_guard lock(b.m);
        for (const Picture& p : pictures) {
            if (dev && uploaded(p.key, *dev)) continue;
            auto it = b.entries.find(p.key);
            if (it != b.entries.end() && (it->second.hurried || (it->second.state == State::Painted && it->second.pixels)))
                continue;
            Entry& e = b.entries[p.key];
            e.state = State::Painting;  // a queued copy is skipped
            e.paint = nullptr;
            e.pixels.reset();
            e.hurried = true;
            todo.push_back(p);
        }
        if (todo.empty()) return;
        ++b.hurrying;
    }
    engine::runInBackground([&b, todo = std::move(todo)] {
        for (const Picture& p : todo) {
            {
                std::lock_guard lock(b.m);
                auto e = b.entries.find(p.key);
                if (e == b.entries.end() || e->second.state != State::Painting) continue;  // let go, or painted
            }
            auto pixels = std::make_shared<engine::RgbaImage>(p.paint());
            std::lock_guard lock(b.m);
            b.keep(p.key, std::move(pixels));
        }
        std::lock_guard lock(b.m);
        --b.hurrying;
        b.cv.notify_all();
    });
}

void waitIdle() {
    Baker& b = baker();
    std::unique_lock lock(b.m);
    b.cv.wait(lock, [&] {
        return b.queue.empty() && !b.busy && b.hurrying == 0;
    });
}

}  // namespace PictureBaker
