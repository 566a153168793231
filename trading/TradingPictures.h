#pragma once
#include <memory>

#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"
#include "trading/Toys.h"

// The trading mode's pictures, painted in code ahead of need and held while the game is near: from
// the mode selection, where they are painted, to the end of the trading game (release).
namespace TradingPictures {
constexpr int kToyPixels = 150;
constexpr int kHandW = 200, kHandH = 260;
constexpr float kFingertipY = 8;  // pixels from the top of a hand picture
constexpr int kSweepW = 280, kSweepH = 200;
constexpr int kPanelPixels = 400;

engine::RgbaImage paintToy(Toys::Kind kind, int size);
engine::RgbaImage paintSadSquishy(int size);  // the lose panel's
// A gloved hand pointing up with its index finger; the opponent's wears another colour.
engine::RgbaImage paintHand(bool player);
// An open hand, palm sideways, pushing to the right.
engine::RgbaImage paintSweepHand();
engine::RgbaImage paintPadGlow();
// The whole screen behind the table: the floor, the table with both mats and the three labelled
// buttons. Opaque. The shapes need no text and may be painted on any thread; the labels go on in
// the thread that draws text. Either may paint a band of rows, top .. top + rows - 1, alone.
engine::RgbaImage paintBackdrop();
engine::RgbaImage paintBackdropShapes(int top = 0, int rows = 1920);
void addBackdropLabels(engine::RgbaImage& img, int top = 0);

// Starts painting every picture on a low-priority thread unless they are held; the textures below
// wait for it. Each picture's pixels go once it is a texture.
void warmUp();
// True once the painting asked for is over.
bool ready();
// Lets go of every picture and texture held; painting under way finishes and is dropped.
void release();
// A screen one tap away from the game (true) keeps the pictures held, or starts them; any other
// screen lets them go.
void nearby(bool near);
// Bytes held: the painted pixels not yet on textures, and the textures.
size_t heldBytes();

std::shared_ptr<engine::Texture> toy(int index);
std::shared_ptr<engine::Texture> hand(bool player);
std::shared_ptr<engine::Texture> sweepHand();
std::shared_ptr<engine::Texture> padGlow();  // white, the shape of a table button
// The win and lose panels' big toy: painted once the game shows (warmPanels), not ahead of it.
// `ready...` never waits: null while painting.
void warmPanels();
std::shared_ptr<engine::Texture> panelPicture(bool won);
std::shared_ptr<engine::Texture> readyPanelPicture(bool won);
// The backdrop as strips of whole rows, top first, each an opaque texture of its own kept as its
// runs of pixels (drawn straight from them), so that no frame labels the whole screen at once.
constexpr int kBackdropStrips = 4;
std::shared_ptr<engine::Texture> backdropStrip(int index);
// Once the painting is done, one picture more becomes a texture a call (the mode selection calls
// it every frame, so the game's load frame finds them all made). False when there is nothing to do.
// The backdrop is left packed: it is most of the bytes, and only the tap on the game needs it.
bool uploadAhead();
// One backdrop strip more becomes a texture (the frames between the tap on the game and its load).
// False when there was none to make: all are, or the painting is not over.
bool uploadBackdrop();
// Back on the mode selection from the game: the backdrop's and the end panels' textures go; the
// backdrop's packed strips stay for the next visit.
void leftGame();
}  // namespace TradingPictures
