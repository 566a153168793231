#pragma once
#include <SDL_image.h>

#include <optional>

namespace engine {

// The picture-file calls the game makes (downloaded pictures, screenshots), looked up the first time
// one is needed. The picture library brings JPEG, TIFF, WebP and their compressors with it; a run
// that neither downloads a picture nor takes a screenshot never maps any of them.
struct ImageLibrary {
    decltype(&IMG_LoadPNG_RW) loadPng;
    decltype(&IMG_LoadJPG_RW) loadJpg;
    decltype(&IMG_SavePNG) savePng;

    // SDL2_image 2, loaded on the first call and kept for the rest of the run; null (logged once)
    // when it cannot be loaded: pictures then fail to decode and screenshots to be written.
    static const ImageLibrary* get();
    // The calls from the shared library of that name, or nothing (logged) when it cannot be loaded
    // or lacks one of them. The library stays loaded.
    static std::optional<ImageLibrary> load(const char* soname);
};

}  // namespace engine
