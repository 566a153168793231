#include "platform/physics/PoseStamp.h"

#include <cstring>

#include "platform/core/SceneObject.h"

namespace engine {

namespace {
// Bitwise: cheaper than float compares, and a pose that differs only in the sign of a zero is
// merely rebuilt once more.
template <class T>
bool copyIfDifferent(T& stored, const T& now) {
    if (std::memcmp(&stored, &now, sizeof(T)) == 0) return false;
    std::memcpy(&stored, &now, sizeof(T));
    return true;
}
}  // namespace

bool PoseStamp::refresh(const Transform& t) {
    bool changed = depth_ < 0;
    int d = 0;
    for (const Transform* p = &t; p; p = p->parent(), ++d) {
        if (d >= kMaxDepth) {
            depth_ = -1;
            return true;
        }
        Level& l = levels_[d];
        if (d >= depth_) l.object = nullptr;
        const SceneObject* o = &p->object();
        bool moved = l.object != o;
        l.object = o;
        moved |= copyIfDifferent(l.position, p->localPosition);
        moved |= copyIfDifferent(l.rotation, p->localRotation);
        moved |= copyIfDifferent(l.scale, p->localScale);
        changed |= moved;
    }
    if (d != depth_) changed = true;
    depth_ = d;
    return changed;
}

}  // namespace engine
