#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` metres around `center` (scaled by the largest axis of its object).
class SphereCollider final : public Collider {
public:
    static void describe(Fields<SphereCollider>& f);

    [[nodiscard]] float radius() const { return radius_; }
    /// Kept at least 1 mm.
    void setRadius(float radius);
    [[nodiscard]] ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
