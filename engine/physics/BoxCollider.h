#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box, `size` metres edge to edge in its object's local axes, centred on `center`. Keep boxes
/// below a few hundred metres: Bullet's box tests lose precision beyond that (wheel rays on a
/// kilometre-long box jitter); build ground and roads from MeshCollider.
class BoxCollider final : public Collider {
public:
    static void describe(Fields<BoxCollider>& f);

    [[nodiscard]] Vec3 size() const { return size_; }
    /// Each edge is kept at least 1 mm.
    void setSize(Vec3 size);
    [[nodiscard]] ColliderShape shape() const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
