#pragma once
#include <cstddef>

namespace engine {

// Giving a big block back to the system unmaps its pages, about a millisecond for every few
// megabytes: a scene load that lets go of the last screen's pictures paid for all of it in its
// frame. Blocks of a megabyte or more freed through here go to a thread in the idle class, which
// gives them back between frames; smaller ones are freed at once.
namespace BigFrees {
constexpr size_t kBigBlock = 1u << 20;

// Routes SDL's allocations (the textures' pixels above all) through here. Call it before SDL
// allocates anything; once set, it stays for the run.
void install();
void release(void* block);
// Until every block handed over so far is freed (tests).
void waitIdle();
}  // namespace BigFrees

}  // namespace engine
