/*
 * Opens a library at construction and looks up its symbols on request; after a failed open the
 * handle is null, and a look-up logs and gives null.
 */
#include "platform/core/LoadedLibrary.h"

#include <dlfcn.h>

#include "platform/core/Log.h"

namespace engine {

LoadedLibrary::LoadedLibrary(const char* soname, const char* who, const char* consequence)
    : soname_(soname), who_(who), consequence_(consequence) {
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    const char* why = dlerror();
    Log::error(who_ + ": cannot load " + soname_ + " (" + (why ? why : "unknown") + "); " + consequence_);
}

void* LoadedLibrary::symbol(const char* name) {
    void* found = handle_ ? dlsym(handle_, name) : nullptr;
    if (!found) Log::error(who_ + ": " + soname_ + " has no " + name + "; " + consequence_);
    return found;
}

void LoadedLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace engine
