#pragma once
#include "platform/services/HttpResult.h"

#include <optional>
#include <string_view>

namespace engine {

// Pictures from the network: PNG, JPEG or GIF. The size is read from the header (of a GIF, from
// the screen and every frame descriptor, since frames are decoded at their own size; a GIF whose
// blocks are not sound is refused) before anything is decoded, so an oversized picture is refused
// without allocating its pixels.
namespace PictureDecoder {
struct Header {
    const char* type;  // the SDL_image loader name: "PNG", "JPG" or "GIF"
    int width, height;
};
std::optional<Header> readHeader(std::string_view bytes);

// Ok, DecodeError or TooLarge (a side longer than maxSide); error says why when not Ok.
HttpResult::Status decode(std::string_view bytes, int maxSide, Picture& out, std::string& error);

// The picture made no larger than maxWidth x maxHeight (each side on its own; a smaller side is
// kept) by averaging the pixels each new pixel covers, weighted by their alpha.
void shrinkToFit(Picture& picture, int maxWidth, int maxHeight);
}  // namespace PictureDecoder

}  // namespace engine
