#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
}

/// Shows the steering controls of the chosen control scheme only: the steering buttons with
/// the button scheme (also before any choice, when the bus follows the buttons), the wheel with
/// the wheel scheme, and what the tilt scheme has (nothing to steer by hand). Follows the
/// class-wide scheme flags every frame, and at once when told of a choice, so a control it
/// shows has started before the next frame's pointer events reach it.
class ControlSchemeView final : public engine::Component {
public:
    static void describe(engine::Fields<ControlSchemeView>& fields);

    /// Raised by the control panel right after a scheme is chosen.
    static engine::Signal<> schemeChosen;

    std::vector<engine::GameObject*> buttonControls;  // shown with the button scheme
    std::vector<engine::GameObject*> wheelControls;   // shown with the steering-wheel scheme
    std::vector<engine::GameObject*> tiltControls;    // shown with the tilt scheme

private:
    enum class Scheme : std::uint8_t { Unknown, Buttons, Wheel, Tilt };

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void apply();

    Scheme shown_ = Scheme::Unknown;
    engine::Connection chosen_;
};
