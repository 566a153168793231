#pragma once

namespace engine {

// Something with an opacity that fade tweens can drive (images, texts, alpha groups). A fade tween
// finds it among its object's components by dynamic_cast, so a widget implements this beside
// Component.
class Fadeable {
public:
    virtual void setAlpha(float a) = 0;
    virtual float alpha() const = 0;

protected:
    ~Fadeable() = default;
};

}  // namespace engine
