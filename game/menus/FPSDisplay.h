#pragma once

#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::ui {
class Text;
}

/// A frame-time and frame-rate readout of the real (unscaled) frame time, smoothed over frames
/// (weight 0.1 on the newest frame) and refreshed four times a second, so it reads the same
/// while the game is paused. Off unless the setting "showfps" is 1 or the run asked for it;
/// while off, its text is hidden.
class FPSDisplay final : public engine::Component {
public:
    static void describe(engine::Fields<FPSDisplay>& fields);

    engine::ui::Text* fpsText = nullptr;  // shows "16.7 ms (60 fps)"

    /// Shows the readout in every level of this run, whatever the setting (the --show-fps flag).
    static bool forceShown;

    /// Seconds between refreshes of the text.
    static constexpr float kRefreshSeconds = 0.25f;

    /// Writes the readout for a smoothed frame time of `seconds` into `out` and returns it:
    /// "16.7 ms (60 fps)"; empty when there is no frame time to show yet (0, negative or not
    /// finite). Never allocates.
    static std::string_view format(float seconds, std::array<char, 32>& out);

    /// Shows or hides the readouts of the running scene by the setting now (the Options screen
    /// calls it when "showfps" changes).
    static void refreshAll();

private:
    void onStart() override;
    void onDestroy() override;
    void applySetting();
    void onUpdate() override;

    float deltaTime_ = 0.0f;     // smoothed real frame time, seconds; 0 before the first frame
    float sinceRefresh_ = 0.0f;  // real seconds since the text was last written
    std::array<char, 32> buffer_{};
};
