#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule `height` metres from end to end along `direction` (0 X, 1 Y, 2 Z), with hemispheres of
/// `radius` metres. A height below twice the radius makes a sphere. Walking figures use it.
class CapsuleCollider final : public Collider {
public:
    static void describe(Fields<CapsuleCollider>& f);

    [[nodiscard]] float radius() const { return radius_; }
    [[nodiscard]] float height() const { return height_; }
    [[nodiscard]] int direction() const { return direction_; }
    void setRadius(float radius);
    void setHeight(float height);
    /// 0..2; other values are clamped.
    void setDirection(int axis);
    [[nodiscard]] ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
