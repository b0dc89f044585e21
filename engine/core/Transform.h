#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Whether a rotation or translation is about the object's own axes or the world's.
enum class Space { Self, World };

/// Position, rotation and scale of a GameObject relative to its parent (or the world for a
/// root). World values are derived through the parent chain; the world position and rotation
/// are kept from the last call while nothing up the chain changed since. Metres and degrees.
/// Main thread only.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return owner_; }
    /// The parent's transform, or null for a root object.
    [[nodiscard]] Transform* parent() const { return parent_; }

    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    [[nodiscard]] Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        touch();
    }
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    void setLocalScale(float s) { setLocalScale(Vec3{s, s, s}); }
    /// Local rotation as Euler degrees (each in [0, 360)).
    [[nodiscard]] Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    /// World position in metres.
    [[nodiscard]] Vec3 position() const;
    void setPosition(Vec3 p);
    /// World rotation.
    [[nodiscard]] Quat rotation() const;
    void setRotation(Quat q);
    [[nodiscard]] Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    /// World scale, ignoring skew from rotated non-uniform parents.
    [[nodiscard]] Vec3 lossyScale() const;
    /// Sets world position and rotation together.
    void setPositionAndRotation(Vec3 p, Quat q) {
        setPosition(p);
        setRotation(q);
    }

    /// The object's +Z, +X and +Y in world space (unit length).
    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3::forward(); }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3::right(); }
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3::up(); }
    /// Turns the object so that +Z points along `f` (world).
    void setForward(Vec3 f) { setRotation(Quat::lookRotation(f, Vec3::up())); }

    /// Local point to world point (with scale), and back.
    [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;
    /// Local direction to world direction (rotation only), and back.
    [[nodiscard]] Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    [[nodiscard]] Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    /// Turns +Z toward a world point, +Y leaning toward `worldUp`.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { lookAt(target.position(), worldUp); }
    /// Rotates by `degrees` about `axis`, given in own or world axes.
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    /// Rotates by Euler degrees (Z, X, Y), in own or world axes.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Moves by `delta` metres, in own or world axes.
    void translate(Vec3 delta, Space space = Space::Self);

    /// A stamp taken whenever this transform's local values change or its object gets another
    /// parent, later than every stamp taken before by any transform: the latest stamp up a
    /// parent chain grows whenever anything in it changed (physics uses it to see moves made by
    /// code). 0 until the first change.
    [[nodiscard]] std::uint64_t version() const { return version_; }

    /// Marks this transform and every one up its parent chain as watched: from then on each
    /// change to one of them (as counted by version()) raises watchedChanges(). The physics
    /// watches the chains of its static colliders, so that a step in which none of them changed
    /// looks at none of them. A stale mark costs only that look.
    void watch() {
        for (Transform* t = this; t; t = t->parent_) t->watched_ = true;
    }
    /// Takes the mark off this transform and every one up its parent chain. The physics takes
    /// the marks off all its static colliders' chains and puts back those it still watches.
    void unwatch() {
        for (Transform* t = this; t; t = t->parent_) t->watched_ = false;
    }
    /// How many changes watched transforms have had so far.
    [[nodiscard]] static std::uint64_t watchedChanges() { return watchedChanges_; }

private:
    friend class GameObject;
    friend class World;
    void touch() {
        version_ = ++clock_;
        watchedChanges_ += watched_ ? 1u : 0u;
    }
    static std::uint64_t clock_;           // the last stamp taken
    static std::uint64_t watchedChanges_;  // changes to watched transforms

    GameObject& owner_;
    // The parent object's transform, kept by GameObject and World with the object's parent:
    // the world values walk this chain, and keeping it here saves a visit to each object.
    Transform* parent_ = nullptr;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
    bool watched_ = false;

    static constexpr std::uint64_t kNotKept = ~0ull;
    /// Whether no transform up the chain (this one included) changed after the stamp `at`.
    [[nodiscard]] bool unchangedSince(std::uint64_t at) const {
        if (at == kNotKept) return false;
        for (const Transform* t = this; t; t = t->parent_)
            if (t->version_ > at) return false;
        return true;
    }
    // The world pose as last derived, and clock_ then: the same derivation from the same local
    // values gives the same bits, so a kept value is the one a fresh walk would give.
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable std::uint64_t positionAt_ = kNotKept;
    mutable std::uint64_t rotationAt_ = kNotKept;
};

}  // namespace engine
