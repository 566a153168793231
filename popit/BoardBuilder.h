#pragma once
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "popit/BoardData.h"

class FidgetManager;

// Makes one board's object: its manager, the body that turns, and every bubble with its collider
// and shells. Everything a press needs is made here, so pressing creates nothing.
namespace BoardBuilder {

constexpr int kSwatches = 8;
// Sorting orders: a board's rim under its plates and bubbles; effects over all of them.
constexpr int kBodyOrder = 1;
constexpr int kEffectOrder = 3;

// The board's swatch colours: its own look first (white under a multi-coloured body's texture),
// then the common palette, where a palette colour too like the board's own gives way to a spare.
std::vector<engine::Color> swatchColors(const popit::BoardDef& board);
// Distance of two colours in 8-bit RGB; swatches of one row are at least kMinSwatchDistance apart.
float colourDistance(engine::Color a, engine::Color b);
constexpr float kMinSwatchDistance = 56;

// Board `id` under `parent`, switched off: its manager with the board's settings. A missing board
// gets an empty manager (and a log line). Its body and bubbles are made when it is first switched
// on (BoardParts): a scene shows one board, so the others cost nothing to load or to leave.
FidgetManager* build(int id, engine::SceneObject* parent, const std::vector<engine::Ref<engine::Image>>& swatches);
// The body (its multi-coloured texture painted at the size it is drawn) and every bubble with its
// collider and shells, under the board `fm` manages; once.
void makeParts(FidgetManager& fm, int id);

}  // namespace BoardBuilder
