#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
}

/// The level's control panel. Here: the two class-wide door notifications that the door button
/// raises, the bus's mission controller raises at a stop, and the passengers, the bus and the
/// sound manager hear; and the binding of the panel to a bus.
class GameControl final : public engine::Component {
public:
    static void describe(engine::Fields<GameControl>& fields);

    /// true: passengers chosen for the stop walk into the bus; false: they walk out.
    static engine::Signal<bool> door;
    /// true: the bus doors open; false: they close.
    static engine::Signal<bool> BusDoorEvent;

    /// Binds the panel to a bus (its input adapter, brake lights and indicator lamps).
    void setDefaultControls(engine::GameObject* obj);

    /// The bus the panel was last bound to (null before any).
    [[nodiscard]] engine::GameObject* boundVehicle() const { return boundVehicle_; }

private:
    engine::GameObject* boundVehicle_ = nullptr;
};
