#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"

class BubbleSkin;

// A group of bubbles and their colour in a board's multi-coloured look.
struct bubbleColors {
    std::string colorName;
    std::vector<engine::Ref<BubbleSkin>> bubble;
    engine::Color defaultColor;
};
