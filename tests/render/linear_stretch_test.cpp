#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/render/LinearStretch.h"

using namespace engine;

// Our rows of a linear stretch are the very bytes SDL's own linear stretch gives, for grown,
// shrunk and mixed sizes, parts away from the picture's corner, and pictures only two pixels across.
TEST(LinearStretch, RowsAreSdlsOwnStretch) {
    struct Case {
        int w, h;       // the picture
        PixelBox part;  // stretched
        int dw, dh;
    } cases[] = {
        {97, 97, {0, 0, 97, 97}, 48, 48},      // shrunk
        {97, 97, {0, 0, 97, 97}, 250, 121},    // grown
        {97, 60, {10, 7, 58, 40}, 48, 250},    // a part, narrower and taller
        {2, 2, {0, 0, 2, 2}, 9, 5},            // all edge
        {33, 5, {0, 0, 33, 5}, 600, 3},        // long and flat
        {300, 200, {0, 0, 300, 200}, 299, 201},  // within a pixel of its size
    };
    for (const Case& c : cases) {
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(from && to);
        uint32_t seed = 12345;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 1103515245u + 12345u;
                static_cast<uint32_t*>(from->pixels)[y * (from->pitch / 4) + x] = seed ^ (seed >> 13);
            }
        SDL_Rect part{c.part.x0, c.part.y0, c.part.x1 - c.part.x0, c.part.y1 - c.part.y0};
        ASSERT_EQ(SDL_SoftStretchLinear(from, &part, to, nullptr), 0) << SDL_GetError();
        const LinearStretch ours({static_cast<uint32_t*>(from->pixels), c.w, c.h, from->pitch / 4}, c.part, c.dw, c.dh);
        ASSERT_TRUE(ours.ok());
        std::vector<uint32_t> row(static_cast<size_t>(c.dw));
        int differ = 0;
        for (int y = 0; y < c.dh; ++y) {
            ours.row(y, 0, c.dw, row.data());
            for (int x = 0; x < c.dw; ++x) differ += row[x] != static_cast<uint32_t*>(to->pixels)[y * (to->pitch / 4) + x];
        }
        EXPECT_EQ(differ, 0) << c.w << "x" << c.h << " to " << c.dw << "x" << c.dh;
        // A piece of a row is that piece of the whole row.
        std::vector<uint32_t> piece(static_cast<size_t>(c.dw));
        ours.row(c.dh / 2, c.dw / 3, c.dw, piece.data());
        ours.row(c.dh / 2, 0, c.dw, row.data());
        EXPECT_TRUE(std::equal(piece.begin(), piece.begin() + (c.dw - c.dw / 3), row.begin() + c.dw / 3));
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
    }
}

TEST(LinearStretch, RefusesWhatItCannotStretch) {
    std::vector<uint32_t> px(16, 0xff000000u);
    const PixelView view{px.data(), 4, 4, 4};
    EXPECT_FALSE(LinearStretch(view, {0, 0, 1, 4}, 8, 8).ok()) << "one pixel across";
    EXPECT_FALSE(LinearStretch(view, {0, 0, 4, 4}, 0, 8).ok()) << "to nothing";
    EXPECT_FALSE(LinearStretch(view, {2, 2, 6, 4}, 8, 8).ok()) << "past the picture";
    EXPECT_TRUE(LinearStretch(view, {0, 0, 4, 4}, 8, 8).ok());
}
