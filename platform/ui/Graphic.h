#pragma once
#include "platform/anim/Fadeable.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

// Base of everything the UI draws. `color` is the graphic's own colour (fades change its alpha);
// `tint` is set by whatever shows a state on it (a button's looks) and multiplies the colour.
class Graphic : public Component, public Fadeable {
public:
    Color color = Color::white();
    Color tint = Color::white();
    bool raycastTarget = true;

    void setAlpha(float a) override { color.a = a; }
    float alpha() const override { return color.a; }
    // Colour as drawn, before any alpha group above it.
    Color drawColor() const { return color * tint; }
};

}  // namespace engine
