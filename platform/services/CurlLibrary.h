#pragma once
#include <curl/curl.h>

#include <optional>

namespace engine {

// The libcurl calls the game makes, looked up when the first transfer starts. libcurl brings TLS,
// Kerberos, LDAP and SSH libraries with it (about 4 MB of pages); a run that never fetches
// (offline, the default) never maps any of them.
struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;

    // libcurl 4, loaded on the first call and kept for the rest of the run; null (logged once)
    // when it cannot be loaded, and every transfer then fails.
    static const CurlLibrary* get();
    // The calls from the shared library of that name, or nothing (logged) when it cannot be
    // loaded or lacks one of them. The library stays loaded.
    static std::optional<CurlLibrary> load(const char* soname);
};

}  // namespace engine
