#pragma once
#include <functional>

#include "platform/math/Vector.h"

namespace engine {

class SceneObject;

// Where pointer input asks the UI first. The UI registers one provider that returns the topmost
// UI object taking raycasts at a canvas point (or null); a hit there keeps the pointer from the
// colliders. The provider stays across World::reset().
class UiHitTest {
public:
    using Provider = std::function<SceneObject*(Vec2 canvasPoint)>;
    static void setProvider(Provider p);  // an empty function removes it
    static bool hasProvider();
    static SceneObject* hit(Vec2 canvasPoint);

private:
    static Provider& provider();
};

}  // namespace engine
