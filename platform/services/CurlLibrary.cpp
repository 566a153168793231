/*
 * Looks up libcurl's functions at run time and hands them out as one table of pointers. get()
 * fills the table once through load() and gives the same answer from then on.
 */
#include "platform/services/CurlLibrary.h"

#include "platform/core/LoadedLibrary.h"

namespace engine {

std::optional<CurlLibrary> CurlLibrary::load(const char* soname) {
    LoadedLibrary lib(soname, "Http", "downloads are off");
    if (!lib.loaded()) return std::nullopt;
    CurlLibrary c{};
    // Stops at the first missing name; the table is then dropped, so callers never see one with
    // gaps.
    const bool all = lib.find("curl_global_init", c.global_init) && lib.find("curl_easy_init", c.easy_init) &&
                     lib.find("curl_easy_setopt", c.easy_setopt) && lib.find("curl_easy_getinfo", c.easy_getinfo) &&
                     lib.find("curl_easy_cleanup", c.easy_cleanup) && lib.find("curl_easy_strerror", c.easy_strerror) &&
                     lib.find("curl_multi_init", c.multi_init) && lib.find("curl_multi_add_handle", c.multi_add_handle) &&
                     lib.find("curl_multi_remove_handle", c.multi_remove_handle) &&
                     lib.find("curl_multi_perform", c.multi_perform) && lib.find("curl_multi_info_read", c.multi_info_read) &&
                     lib.find("curl_multi_cleanup", c.multi_cleanup);
    if (!all) {
        lib.close();
        return std::nullopt;
    }
    return c;
}

const CurlLibrary* CurlLibrary::get() {
    // A failed load is remembered too and not tried again.
    static const std::optional<CurlLibrary> lib = load("libcurl.so.4");
    return lib ? &*lib : nullptr;
}

}  // namespace engine
