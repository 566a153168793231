#include "platform/physics/PoseStamp.h"

#include "platform/core/SceneObject.h"

namespace engine {

namespace {
bool same(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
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
        const SceneObject* o = &p->object();
        if (changed || d >= depth_ || l.object != o || l.position != p->localPosition ||
            !same(l.rotation, p->localRotation) || l.scale != p->localScale) {
            changed = true;
            l = {o, p->localPosition, p->localRotation, p->localScale};
        }
    }
    if (d != depth_) changed = true;
    depth_ = d;
    return changed;
}

}  // namespace engine
