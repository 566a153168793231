#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

// Paints pictures on a thread of its own, ahead of need, so that the frame that first shows one
// only uploads finished pixels. Pictures are named by a key that says everything about their look;
// a texture, once uploaded, is kept per device and its pixels let go. Kept textures are held within
// a byte budget: when an upload goes over it, the pictures no screen shows any more go, least
// recently asked for first, and a later request paints them again.
// Painting must not draw text (the font library is not safe to share between threads).
namespace PictureBaker {
using Paint = std::function<engine::RgbaImage()>;

struct Picture {
    std::string key;
    Paint paint;
};

// Queues the picture unless it is queued, painted or uploaded already.
void request(const std::string& key, Paint paint);
// A screen is about to wait for these: those not painted yet are painted now, in order, on a
// thread of their own above the picture thread (which fills only the time nothing else wants). One
// the picture thread has in hand is painted too, and the copy finished first is kept.
void hurry(const std::vector<Picture>& pictures);
// The uploaded picture, or null while it is still being painted (queues it when it is not). Never
// waits.
std::shared_ptr<engine::Texture> ready(const std::string& key, const Paint& paint);
// The same, but paints it here when it is not ready (also when the thread has it in hand: the
// thread runs below every frame, so the frame does not wait for it).
std::shared_ptr<engine::Texture> now(const std::string& key, const Paint& paint);
// Waits until nothing is queued or being painted, hurried or not (tools and tests).
void waitIdle();

constexpr size_t kDefaultBudget = 12u << 20;
void setBudget(size_t bytes);
size_t keptBytes();  // of the textures kept, on every device
// Lets go of every kept picture that nothing shows (a scene was left; tests).
void trim();
// The same for the pictures whose key starts with `prefix` (a mode's screens were left).
void trim(const std::string& prefix);
// Lets go of one picture unless a screen still holds its texture: its kept textures, its pixels
// waiting to be uploaded and its painting, queued or in hand. Asking again paints it anew.
void letGo(const std::string& key);
// What the picture holds now: its kept textures (on every device) and its pixels not yet uploaded.
size_t heldBytes(const std::string& key);
}  // namespace PictureBaker
