/*
 * Gives the screens one shared set of colours and text sizes, so a change here reaches every place
 * that uses the name. Colours are written as red, green and blue hex pairs, apart from Dim.
 */
#pragma once
#include "platform/math/Color.h"

// The game's palette and type sizes: bright pastels, rounded shapes, large targets.
namespace Look {
using engine::Color;
inline const Color Background = Color::rgb(0xfde8f1);
inline const Color BackgroundAlt = Color::rgb(0xe8f0ff);
inline const Color Ink = Color::rgb(0x4a3b66);
inline const Color InkSoft = Color::rgb(0x8a7ba6);
inline const Color Panel = Color::rgb(0xffffff);
inline const Color Coral = Color::rgb(0xff7a93);
inline const Color Mint = Color::rgb(0x4fcfae);
inline const Color Sky = Color::rgb(0x62b6f7);
inline const Color Lemon = Color::rgb(0xffc94d);
inline const Color Lavender = Color::rgb(0xa98bf5);
inline const Color Peach = Color::rgb(0xffa56b);
inline const Color Track = Color::rgb(0xf2d5e3);
// Built from floats because it needs an alpha: at 0.55, 45 percent of what lies behind still shows
// through.
inline const Color Dim = Color(0.16f, 0.1f, 0.26f, 0.55f);
// Rainbow rows of bubbles.
inline const Color Rainbow[6] = {Color::rgb(0xff6b8b), Color::rgb(0xffa24c), Color::rgb(0xffd84c),
                                 Color::rgb(0x5fd38d), Color::rgb(0x5fb4ff), Color::rgb(0xa77bff)};
constexpr int Title = 150;
constexpr int Heading = 84;
constexpr int ButtonText = 64;
constexpr int Body = 48;
}  // namespace Look
