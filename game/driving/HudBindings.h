#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// Gives the HUD's buttons below its object the keys and gamepad buttons the player bound
/// (KeyBindings), and the window its tilt keys: when it starts and whenever the bindings change
/// (the Options screen over the pause dialog). A button is matched by the operation it calls.
/// The texts in `keyHints` name keys as "{action}" ("{tilt_left}"): each shows the action's
/// current keys. Frames without a change cost one comparison.
class HudBindings final : public engine::Component {
public:
    static void describe(engine::Fields<HudBindings>& fields);

    /// Applies the current bindings now.
    void apply();

    std::vector<engine::GameObject*> keyHints;  // texts written with {action} placeholders

private:
    void onStart() override;
    void onUpdate() override;

    void applyHints();

    std::vector<std::string> hintFormats_;  // each hint's text as the scene wrote it
    std::uint32_t applied_ = 0;             // KeyBindings::revision() at the last apply
};
