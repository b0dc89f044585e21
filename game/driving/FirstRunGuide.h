#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine::ui {
class Text;
}
class GameControl;

/// The first-run guide: the first time career level 1 is played, short hints show the controls
/// of the chosen scheme, one at a time, each put away by doing what it says: holding GO,
/// steering (the scheme's own way; left out with assisted steering on), stopping in a station's
/// green zone, pressing DOOR as the bar fills. Skip puts it away at once. Once it has run to its
/// end, been skipped or its level ended, "opt_guide_done" keeps it from showing again.
class FirstRunGuide final : public engine::Component {
public:
    static void describe(engine::Fields<FirstRunGuide>& fields);

    /// The hints in the order they come.
    enum class Step { Waiting, Go, Steer, Stop, Door, Done };

    /// The Skip button's operation: the guide is done.
    void Skip();

    /// The step on screen (Waiting until a scheme is chosen; Done once over or not shown).
    [[nodiscard]] Step step() const { return step_; }

    GameControl* panel = nullptr;        // the level's control panel: the bus's input and the door
    engine::GameObject* box = nullptr;   // the hint's box, shown while a hint is up
    engine::ui::Text* hint = nullptr;    // the hint's line
    engine::GameObject* skip = nullptr;  // the Skip button, shown with the box

    /// The hints, as written in the string tables.
    static constexpr const char* kGoHint = "Hold GO to drive";
    static constexpr const char* kTiltHint = "Tilt to steer";
    static constexpr const char* kWheelHint = "Turn the wheel to steer";
    static constexpr const char* kButtonsHint = "Hold the arrows to steer";
    static constexpr const char* kStopHint = "Stop inside the green zone";
    static constexpr const char* kDoorHint = "Press DOOR when the bar is full";

private:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void show(Step step);
    void finish();
    [[nodiscard]] bool doneNow() const;

    Step step_ = Step::Done;
    bool doorFlag_ = false;  // the panel's door flag when the DOOR hint came up
    engine::Connection ended_;
};
