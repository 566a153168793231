/*
 * Derives the world-space pose from the local one by walking up the owner's parents. Nothing is
 * cached, so each read pays for the walk but is right after any local change or reparenting.
 * Hierarchy calls are passed on to the owning object.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

Mat4 Transform::worldMatrix() const {
    Mat4 m = localMatrix();
    // Parents multiply from the left, so a point goes through this object's matrix first and the
    // root's last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->worldMatrix().transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    localPosition = p ? p->worldMatrix().inverse().transformPoint(world) : world;
}

Quat Transform::rotation() const {
    Quat q = localRotation;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
    return q;
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // World is parent times local, hence the inverse on the left; normalizing keeps rounding
    // errors from building up over repeated sets.
    localRotation = p ? (p->rotation().inverse() * world).normalized() : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    // Multiplies per axis and ignores rotation, so it is only approximate under a rotated,
    // unevenly scaled parent.
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::scale(s, p->localScale);
    return s;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_->setParent(parent ? &parent->object() : nullptr, worldPositionStays);
}
int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }
Transform* Transform::child(int i) const {
    const auto& c = owner_->children();
    return (i >= 0 && i < static_cast<int>(c.size())) ? &c[i]->transform : nullptr;
}
int Transform::siblingIndex() const { return owner_->siblingIndex(); }
void Transform::setSiblingIndex(int i) { owner_->setSiblingIndex(i); }
void Transform::setAsLastSibling() { owner_->setSiblingIndex(1 << 30); }

}  // namespace engine
