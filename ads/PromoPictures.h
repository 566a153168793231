#pragma once
#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/services/Http.h"

// Cross-promotion pictures, each address downloaded once a run and shared by the manager and every
// button. Decoding, shrinking to the size the button draws and framing all happen off the main
// thread; a frame only turns the finished picture into a texture.
namespace PromoPictures {
constexpr int kDrawnSide = 180;  // the button's side in canvas units

// The one download of url this run (started by the first caller).
std::shared_ptr<engine::HttpRequest> fetch(const std::string& url);
// The finished picture of url as a texture of the current device; null while none has arrived.
std::shared_ptr<engine::Texture> texture(const std::string& url);
void forget();  // drops every download and texture (tests start afresh)
}  // namespace PromoPictures
