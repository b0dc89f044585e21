#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::ui {
class Text;
}

/// A frame-time and frame-rate readout, smoothed over frames (weight 0.1 on the newest frame).
class FPSDisplay final : public engine::Component {
public:
    static void describe(engine::Fields<FPSDisplay>& fields);

    engine::ui::Text* fpsText = nullptr;   // shows "16.7 ms (60 fps)"

    /// The readout for a smoothed frame time of `seconds`.
    [[nodiscard]] static std::string format(float seconds);

private:
    void onUpdate() override;

    float deltaTime_ = 0.0f;   // smoothed frame time, seconds
};
