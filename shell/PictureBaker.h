#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

// Paints pictures on a thread of its own, ahead of need, so that the frame that first shows one
// only uploads finished pixels. Pictures are named by a key that says everything about their look;
// a texture, once uploaded, is kept per device for the rest of the run and its pixels let go.
// Painting must not draw text (the font library is not safe to share between threads).
namespace PictureBaker {
using Paint = std::function<engine::RgbaImage()>;

// Queues the picture unless it is queued, painted or uploaded already.
void request(const std::string& key, Paint paint);
// The uploaded picture, or null while it is still being painted (queues it when it is not). Never
// waits.
std::shared_ptr<engine::Texture> ready(const std::string& key, const Paint& paint);
// The same, but paints it here when it is not ready (or waits for the painting in hand).
std::shared_ptr<engine::Texture> now(const std::string& key, const Paint& paint);
// Waits until nothing is queued or being painted (tools and tests).
void waitIdle();
}  // namespace PictureBaker
