#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderRec;
class BodySync;
}  // namespace detail

/// The geometry a collider hands to the physics world, in its object's local space (unscaled).
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};   ///< Box: full edge lengths, metres
    float radius = 0.5f;  ///< Sphere and Capsule, metres
    float height = 2.0f;  ///< Capsule: end to end along `axis`, metres (>= 2 × radius)
    int axis = 1;         ///< Capsule: 0 X, 1 Y, 2 Z
    const std::vector<Vec3>* vertices = nullptr;  ///< Mesh: local points
    const std::vector<int>* indices = nullptr;    ///< Mesh: three per triangle
};

/// The base of every collider. A collider belongs to the nearest enabled Rigidbody on its object
/// or a parent (its attached body); without one it is static. A trigger has no contact response
/// and reports enter / stay / exit instead of collisions. `layer` (0..31) and `mask` (bits of
/// the layers it meets) decide which colliders see each other; both sides must agree.
/// Changing a field at run time through its setter rebuilds the shape before the next step; the
/// object's scale is read when the shape is built. A body's solid colliders share the layer and
/// mask of its first one.
class Collider : public Component {
public:
    /// The designer fields every collider shares: "isTrigger", "center", "layer", "mask".
    template <class T>
    static void describeCollider(Fields<T>& f) {
        f.template field<bool>("isTrigger", &Collider::isTrigger_)
            .template field<Vec3>("center", &Collider::center_)
            .template field<int>("layer", &Collider::layer_)
            .template field<int>("mask", &Collider::mask_);
    }

    /// The body this collider moves with, or null when static.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    /// Offset of the shape's centre from the object's origin, local metres (scaled with it).
    [[nodiscard]] Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    [[nodiscard]] int layer() const { return layer_; }
    /// 0..31; values outside are clamped.
    void setLayer(int layer);
    [[nodiscard]] std::uint32_t mask() const { return static_cast<std::uint32_t>(mask_); }
    void setMask(std::uint32_t mask);

    /// The shape as the physics world builds it.
    [[nodiscard]] virtual ColliderShape shape() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    /// Subclasses call this after changing their geometry.
    void shapeChanged();

    bool isTrigger_ = false;
    Vec3 center_{};
    int layer_ = 0;
    int mask_ = -1;

private:
    friend class PhysicsWorld;
    friend class detail::BodySync;
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
