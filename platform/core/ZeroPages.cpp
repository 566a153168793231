/*
 * Lists the process's private anonymous read-write mappings and hands the all-zero pages of a
 * block back to the kernel. A caller takes a listing with anonymous(), lets an allocation happen,
 * then gives that listing to newBlock() to find the new block by its size; such a range suits
 * release(). The functions share no state beyond that listing.
 */
#include "platform/core/ZeroPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::ZeroPages {

std::vector<Range> anonymous() {
    std::vector<Range> out;
    FILE* f = std::fopen("/proc/self/maps", "r");
    if (!f) return out;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long a = 0, b = 0, inode = 0;
        char perms[8] = {}, path[8] = {};
        // start-end perms offset dev inode [path]
        const int n = std::sscanf(line, "%lx-%lx %7s %*s %*s %lu %7s", &a, &b, perms, &inode, path);
        // Skipped %*s fields are not counted, so n is 4 for a line with no path and 5 for one such
        // as [heap], which is left out like file mappings.
        if (n < 4 || inode != 0 || (n == 5 && path[0] != 0)) continue;
        if (perms[0] != 'r' || perms[1] != 'w' || perms[3] != 'p') continue;
        out.push_back({a, b});
    }
    std::fclose(f);
    std::sort(out.begin(), out.end(), [](const Range& x, const Range& y) { return x.begin < y.begin; });
    return out;
}

size_t release(void* begin, size_t length) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, begin 5000 and length 10000 give 8192 to 12288, a single page.
    uintptr_t p = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + length) & ~(page - 1);
    size_t released = 0;
    auto isZero = [page](uintptr_t at) {
        const auto* w = reinterpret_cast<const uint64_t*>(at);
        for (size_t i = 0; i < page / sizeof(uint64_t); ++i)
            if (w[i]) return false;
        return true;
    };
    while (p < end) {
        if (!isZero(p)) {
            p += page;
            continue;
        }
        uintptr_t q = p + page;
        while (q < end && isZero(q)) q += page;
        // Each run of zero pages goes in one call; if that fails, the run is not counted and the
        // scan goes on.
        if (madvise(reinterpret_cast<void*>(p), q - p, MADV_DONTNEED) == 0) released += q - p;
        p = q;
    }
    return released;
}

Range newBlock(const std::vector<Range>& before, size_t length) {
    // What is mapped now and was not before, stretch by stretch (a new mapping may have merged with
    // one next to it).
    Range found;
    int matches = 0;
    for (const Range& r : anonymous()) {
        uintptr_t at = r.begin;
        for (const Range& old : before) {
            if (old.end <= at || old.begin >= r.end) continue;
            // A new block merged below an old one: 0x1000-0x5000 now, 0x3000-0x5000 before and
            // length 0x2000 give 0x1000-0x3000.
            if (old.begin > at && old.begin - at == length) {
                found = {at, old.begin};
                ++matches;
            }
            // This single pass needs `before` in address order, as anonymous() returns it.
            at = std::max(at, old.end);
        }
        if (at < r.end && r.end - at == length) {
            found = {at, r.end};
            ++matches;
        }
    }
    return matches == 1 ? found : Range{};
}

}  // namespace engine::ZeroPages
