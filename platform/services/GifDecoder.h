#pragma once
#include <string>
#include <string_view>

#include "platform/services/HttpResult.h"

namespace engine {

// The first frame of a GIF as RGBA, at the frame's own size (a transparent colour becomes alpha 0).
// The picture library's GIF loader crashes on some small, well-formed files, so GIFs from the
// network are read here. Every read is bounds-checked; call it only on a size already checked.
namespace GifDecoder {
bool decode(std::string_view bytes, Picture& out, std::string& error);
}

}  // namespace engine
