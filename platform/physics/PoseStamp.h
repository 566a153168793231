#pragma once
#include "platform/math/Quaternion.h"

namespace engine {

class SceneObject;
class Transform;

// Remembers the local poses along a transform's chain of parents, so a cached world shape can
// tell cheaply whether anything above it moved (the transforms keep no change flags).
class PoseStamp {
public:
    // True when any pose or parent differs from the recorded chain (or nothing was recorded);
    // records the current chain either way.
    bool refresh(const Transform& t);
    void invalidate() { depth_ = -1; }

private:
    static constexpr int kMaxDepth = 8;  // deeper chains are always treated as moved
    struct Level {
        const SceneObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    Level levels_[kMaxDepth];
    int depth_ = -1;
};

}  // namespace engine
