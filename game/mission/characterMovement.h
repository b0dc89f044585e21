#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

/// A roadside passenger: walks straight to the bus door (the first active object tagged "door")
/// without turning, and pays a fare of 1000 cash when his forward probe meets the bus, then
/// disappears. The step is per frame, so the walk follows the frame rate.
class characterMovement final : public engine::Component {
public:
    static void describe(engine::Fields<characterMovement>& fields);

    /// Metres walked per frame.
    static constexpr float kStep = 0.06f;
    /// The probe: from this high above the feet, this long, along the passenger's forward.
    static constexpr float kProbeHeight = 1.5f;
    static constexpr float kProbeLength = 1.0f;
    /// Cash paid on reaching the bus.
    static constexpr int kFare = 1000;

    engine::GameObject* temp = nullptr;     // the door walked to, found every frame
    engine::GameObject* dollar = nullptr;   // money effect with a clip animation
    engine::ui::Text* cashtext = nullptr;   // the cash line refreshed on payment
    std::optional<engine::RaycastHit> hit;  // the latest probe

private:
    void onUpdate() override;
    void pay();
};
