/*
 * Looks up the picture library's three entry points by name at run time, so callers use function
 * pointers and must handle null when loading failed.
 */
#include "platform/services/ImageLibrary.h"

#include "platform/core/LoadedLibrary.h"

namespace engine {

std::optional<ImageLibrary> ImageLibrary::load(const char* soname) {
    LoadedLibrary lib(soname, "Pictures", "pictures cannot be read or written");
    if (!lib.loaded()) return std::nullopt;
    ImageLibrary l{};
    if (!lib.find("IMG_LoadPNG_RW", l.loadPng) || !lib.find("IMG_LoadJPG_RW", l.loadJpg) ||
        !lib.find("IMG_SavePNG", l.savePng)) {
        lib.close();
        return std::nullopt;
    }
    return l;
}

const ImageLibrary* ImageLibrary::get() {
    // A failed load is kept too, so later calls return null without trying again.
    static const std::optional<ImageLibrary> lib = load("libSDL2_image-2.0.so.0");
    return lib ? &*lib : nullptr;
}

}  // namespace engine
