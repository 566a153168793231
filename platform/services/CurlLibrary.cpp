#include "platform/services/CurlLibrary.h"

#include "platform/core/Log.h"

#include <dlfcn.h>

#include <string>

namespace engine {

namespace {
template <typename Fn>
bool find(void* lib, const char* name, Fn& out, const char* soname) {
    out = reinterpret_cast<Fn>(dlsym(lib, name));
    if (!out) Log::error(std::string("Http: ") + soname + " has no " + name + "; downloads are off");
    return out != nullptr;
}
}  // namespace

std::optional<CurlLibrary> CurlLibrary::load(const char* soname) {
    // Local: its symbols stay out of the global scope the other libraries' look-ups walk.
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        Log::error(std::string("Http: cannot load ") + soname + " (" + (why ? why : "unknown") + "); downloads are off");
        return std::nullopt;
    }
    CurlLibrary c{};
    const bool all = find(lib, "curl_global_init", c.global_init, soname) &&
                     find(lib, "curl_easy_init", c.easy_init, soname) &&
                     find(lib, "curl_easy_setopt", c.easy_setopt, soname) &&
                     find(lib, "curl_easy_getinfo", c.easy_getinfo, soname) &&
                     find(lib, "curl_easy_cleanup", c.easy_cleanup, soname) &&
                     find(lib, "curl_easy_strerror", c.easy_strerror, soname) &&
                     find(lib, "curl_multi_init", c.multi_init, soname) &&
                     find(lib, "curl_multi_add_handle", c.multi_add_handle, soname) &&
                     find(lib, "curl_multi_remove_handle", c.multi_remove_handle, soname) &&
                     find(lib, "curl_multi_perform", c.multi_perform, soname) &&
                     find(lib, "curl_multi_info_read", c.multi_info_read, soname) &&
                     find(lib, "curl_multi_cleanup", c.multi_cleanup, soname);
    if (!all) {
        dlclose(lib);
        return std::nullopt;
    }
    return c;
}

const CurlLibrary* CurlLibrary::get() {
    static const std::optional<CurlLibrary> lib = load("libcurl.so.4");
    return lib ? &*lib : nullptr;
}

}  // namespace engine
