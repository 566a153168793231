#pragma once
#include "platform/math/Matrix.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. The hierarchy itself
// lives in SceneObject; this is the pose and its world-space views.
class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    Vec3 localPosition{0, 0, 0};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    Mat4 localMatrix() const { return Mat4::trs(localPosition, localRotation, localScale); }
    Mat4 worldMatrix() const;
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { localRotation = Quat::euler(e); }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDeg) { localRotation = localRotation * Quat::euler(eulerDeg); }
    Vec3 transformPoint(Vec3 local) const { return worldMatrix().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldMatrix().inverse().transformPoint(world); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }

    // Hierarchy shortcuts (the hierarchy is the object's).
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* child(int i) const;
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }

    // Copies keep their own owner: only the pose is copied.
    void copyPose(const Transform& o) {
        localPosition = o.localPosition;
        localRotation = o.localRotation;
        localScale = o.localScale;
    }

private:
    SceneObject* owner_;
};

}  // namespace engine
