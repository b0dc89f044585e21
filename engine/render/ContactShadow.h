#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// A soft dark patch on the ground under its object, drawn by the Renderer when no shadow map
/// is drawn (a quality preset without shadows, or a sun that casts none): it keeps vehicles and
/// people standing on the road rather than floating over it. The patch lies flat (it turns with
/// the object's heading only) at `offset` in the object's frame, `size` metres across (x) and
/// along (z), darkest in the middle and fading to nothing at its edge. Patches beyond
/// `kContactShadowRange` metres from the camera are not drawn.
class ContactShadow final : public Component {
public:
    static void describe(Fields<ContactShadow>& fields);

    Vec2 size{2.0f, 4.0f};           ///< metres across (object's x) and along (object's z), 0.1..40
    Vec3 offset{0.0f, 0.02f, 0.0f};  ///< the patch's centre in the object's frame, metres
    float strength = 0.55f;          ///< darkness at the centre, 0 (none) .. 1 (black)
};

/// Metres from the camera beyond which no contact shadow is drawn (fog has mostly taken them).
inline constexpr float kContactShadowRange = 90.0f;

}  // namespace engine
