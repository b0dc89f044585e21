#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

/// The sun: a directional light shining along its object's +Z. The first active, enabled Light
/// lights the scene; it casts a shadow map when `shadows` is on and the quality preset allows.
class Light final : public Component {
public:
    static void describe(Fields<Light>& fields);

    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;  ///< multiplier of `color`, 0..8
    bool shadows = true;
    Color ambientSky{0.42f, 0.47f, 0.55f, 1.0f};  ///< light from above on surfaces facing up
    Color ambientGround{0.25f, 0.23f, 0.20f,
                        1.0f};     ///< light bounced from the ground on surfaces facing down
    float shadowStrength = 0.75f;  ///< 0: no darkening, 1: shadowed sunlight fully gone
};

}  // namespace engine
