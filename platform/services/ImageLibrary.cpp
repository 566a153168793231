#include "platform/services/ImageLibrary.h"

#include "platform/core/Log.h"

#include <dlfcn.h>

#include <string>

namespace engine {

namespace {
template <typename Fn>
bool find(void* lib, const char* name, Fn& out, const char* soname) {
    out = reinterpret_cast<Fn>(dlsym(lib, name));
    if (!out) Log::error(std::string("Pictures: ") + soname + " has no " + name + "; pictures cannot be read or written");
    return out != nullptr;
}
}  // namespace

std::optional<ImageLibrary> ImageLibrary::load(const char* soname) {
    // Local: its symbols stay out of the global scope the other libraries' look-ups walk.
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        Log::error(std::string("Pictures: cannot load ") + soname + " (" + (why ? why : "unknown") +
                   "); pictures cannot be read or written");
        return std::nullopt;
    }
    ImageLibrary l{};
    const bool all = find(lib, "IMG_LoadPNG_RW", l.loadPng, soname) && find(lib, "IMG_LoadJPG_RW", l.loadJpg, soname) &&
                     find(lib, "IMG_SavePNG", l.savePng, soname);
    if (!all) {
        dlclose(lib);
        return std::nullopt;
    }
    return l;
}

const ImageLibrary* ImageLibrary::get() {
    static const std::optional<ImageLibrary> lib = load("libSDL2_image-2.0.so.0");
    return lib ? &*lib : nullptr;
}

}  // namespace engine
