/*
 * Derives world values by walking up the parent chain. The local values are the source of truth,
 * so each world setter converts its input into the parent's space and goes through the local
 * setter, which stamps the change. position() and rotation() keep their last result, and the
 * stamps tell them whether it still holds.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

std::uint64_t Transform::clock_ = 0;
std::uint64_t Transform::watchedChanges_ = 0;

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 inParent = localPosition_ + localRotation_ * scaled(localScale_, local);
    Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Transform* p = parent();
    Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    // An axis scaled to 0 has no inverse; it gives 0 instead of an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPosition_;
    if (!unchangedSince(positionAt_)) {
        worldPosition_ = p->transformPoint(localPosition_);
        // Stamped with the shared clock, not version_: a later change anywhere in the chain takes
        // a higher stamp.
        positionAt_ = clock_;
    }
    return worldPosition_;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    Transform* p = parent();
    if (!p) return localRotation_;
    if (!unchangedSince(rotationAt_)) {
        worldRotation_ = p->rotation() * localRotation_;
        rotationAt_ = clock_;
    }
    return worldRotation_;
}

void Transform::setRotation(Quat q) {
    Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? scaled(p->lossyScale(), localScale_) : localScale_;
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // Closer than about a millionth of a metre there is no usable direction, so the rotation
    // stays.
    if (d.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, worldUp));
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat r = Quat::angleAxis(degrees, axis);
    // The order decides the axes: r on the right turns about the object's own axes, on the left
    // about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat r = Quat::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

}  // namespace engine
