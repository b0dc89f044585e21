#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine::ui {
class Image;
class RectTransform;
struct PointerEventData;
}  // namespace engine::ui

/// The on-screen steering wheel: the player turns its image by dragging around its centre; a
/// released wheel turns back to the centre. Its value is wheelAngle ÷ maximumSteeringAngle.
class SteeringWheel final : public engine::Component {
public:
    static void describe(engine::Fields<SteeringWheel>& fields);

    /// -1 (full left) .. +1 (full right).
    [[nodiscard]] float value() const;
    /// The unsigned angle in degrees (0..180) between screen up and `p` − centerPoint; 0 at the centre.
    [[nodiscard]] float pointerAngle(engine::Vec2 p) const;

    engine::ui::Image* UI_Element = nullptr;
    engine::ui::RectTransform* rectT = nullptr;
    engine::Vec2 centerPoint{0, 0};      // screen pixels
    float maximumSteeringAngle = 50.0f;  // degrees either way
    float wheelReleasedSpeed = 200.0f;   // degrees per second back to the centre
    float wheelAngle = 0.0f;             // degrees, positive to the right
    float wheelPrevAngle = 0.0f;         // degrees, the pointer at the last event
    bool wheelBeingHeld = false;

    void pressed(engine::Vec2 position);
    void dragged(engine::Vec2 position);
    void releasedAt(engine::Vec2 position);

private:
    void onStart() override;
    void onUpdate() override;
    void measureCentre();

    engine::Connection down_, drag_, up_;
};
