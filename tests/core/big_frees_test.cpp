#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/BigFrees.h"

using namespace engine;

// SDL's blocks, big (a texture's pixels) and small, go through the hand-over once it is installed;
// the big ones are freed on its thread (ASan would catch a block freed twice or the wrong way).
TEST(BigFrees, SdlsBigAndSmallBlocksAreFreedThroughIt) {
    BigFrees::install();
    SDL_free_func freeFn = nullptr;
    SDL_GetMemoryFunctions(nullptr, nullptr, nullptr, &freeFn);
    ASSERT_NE(freeFn, nullptr);
    for (int round = 0; round < 3; ++round) {
        SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(big && small);
        static_cast<uint8_t*>(big->pixels)[big->pitch * big->h - 1] = 1;
        SDL_FreeSurface(big);
        SDL_FreeSurface(small);
        void* grown = SDL_realloc(SDL_malloc(64), BigFrees::kBigBlock * 2);
        ASSERT_TRUE(grown);
        freeFn(grown);
        BigFrees::waitIdle();
    }
}
