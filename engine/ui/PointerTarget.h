#pragma once

#include "engine/core/Math.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

/// One pointer event as a widget receives it. Screen pixels, origin lower-left, +Y up.
struct PointerEventData {
    int pointerId = 0;              ///< 0 the mouse, 1.. touches, -1 a keyboard or gamepad shortcut
    Vec2 position;                  ///< where the pointer is now
    Vec2 pressPosition;             ///< where it went down
    bool inside = true;             ///< up: released over the widget that took the press
    GameObject* pressed = nullptr;  ///< the object whose graphic was hit
};

/// A widget that takes presses (Button, Slider, PointerEvents). The UI gives a press to the
/// nearest PointerTarget at or above the graphic that was hit; that target then gets the drags
/// and the release of the same pointer, even off its rectangle. A target whose object goes
/// inactive while held gets its release at once (inside = false), so no press is left hanging.
class PointerTarget {
public:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = delete;
    PointerTarget& operator=(const PointerTarget&) = delete;
    virtual ~PointerTarget();

    /// The component this target is (for its object and enabled state).
    [[nodiscard]] virtual Component& targetComponent() = 0;
    virtual void pointerDown(const PointerEventData& e) = 0;
    virtual void pointerDrag(const PointerEventData& /*e*/) {}
    virtual void pointerUp(const PointerEventData& e) = 0;
};

}  // namespace engine::ui
