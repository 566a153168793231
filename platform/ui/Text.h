#pragma once
#include <string>

#include "platform/render/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A string drawn in its rect by the alignments, through the UI's text cache.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 48;  // canvas units
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;  // break lines at the rect's width
    // A soft copy drawn behind, for text over busy backgrounds.
    bool shadow = false;
    Color shadowColor = Color(0, 0, 0, 0.25f);
    Vec2 shadowOffset{0, -4};
    // Shown a frame or a few late when many new strings come at once (the first frame renders only
    // some of them): for grids of labels, not for what the player reads first.
    bool mayShowLate = false;

    // Width of the text on one line (per '\n' line, the widest), by the text cache when its font
    // is there, else estimated at 0.55 x fontSize a character.
    float preferredWidth() const;
    static float estimateWidth(const std::string& s, int fontSize);
};

}  // namespace engine
