#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

// The game's little pictograms, painted in code from distance functions.
enum class Icon { Speaker, SpeakerOff, Note, NoteOff, Star, Grid, Heart, Home, Back, Play, Pause, Next, Lock, Replay, Hexagon };

// A size x size picture of the icon in one colour on transparent.
engine::RgbaImage paintIcon(Icon icon, int size, engine::Color color);
// The name the picture baker keeps it by.
std::string iconKey(Icon icon, int size, engine::Color color = engine::Color::white());
// The same as a texture on the current device (kept); null when there is no device. `bakeIcon`
// starts painting it on the picture thread, `readyIcon` never waits (null while painting).
void bakeIcon(Icon icon, int size, engine::Color color = engine::Color::white());
std::shared_ptr<engine::Texture> readyIcon(Icon icon, int size, engine::Color color = engine::Color::white());
std::shared_ptr<engine::Texture> iconTexture(Icon icon, int size = 128, engine::Color color = engine::Color::white());
