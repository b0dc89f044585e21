#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

/// Raw pointer events of a widget for code that handles them itself (the steering wheel): put
/// it on an object with a raycast-target graphic and connect to its signals. A press on the
/// widget raises `down`; every move of that pointer until it lifts raises `drag`, wherever it
/// goes; lifting raises `up`. Positions in screen pixels, origin lower-left, +Y up.
class PointerEvents final : public Component, public PointerTarget {
public:
    static void describe(Fields<PointerEvents>& /*fields*/) {}

    /// The object's PointerEvents, added when it has none.
    static PointerEvents& on(GameObject& object);

    Signal<const PointerEventData&> down;
    Signal<const PointerEventData&> drag;
    Signal<const PointerEventData&> up;

    /// Whether a pointer holds it now.
    [[nodiscard]] bool held() const { return held_ > 0; }

    Component& targetComponent() override { return *this; }
    void pointerDown(const PointerEventData& e) override {
        ++held_;
        down.raise(e);
    }
    void pointerDrag(const PointerEventData& e) override { drag.raise(e); }
    void pointerUp(const PointerEventData& e) override {
        if (held_ > 0) --held_;
        up.raise(e);
    }

private:
    int held_ = 0;
};

}  // namespace engine::ui
