#pragma once
#include <cstddef>  // RgbaImage.h uses size_t without it
#include "platform/render/RgbaImage.h"
#include "platform/services/HttpResult.h"

// A downloaded promotion picture in the game's look: rounded corners and a thin white rim, so a
// square picture from anywhere sits with the rounded buttons around it.
namespace PromoPicture {
engine::RgbaImage framed(const engine::Picture& picture);
}
