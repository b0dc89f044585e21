#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui
class GameCompleteScript;

/// The level's time budget, shown as the bus's fuel: the gauge loses one unit per second of
/// driving (game time), the level fails when it is empty, a refill fills it one unit a frame,
/// and at 15 % a rewarded video is offered once per level. At most one countdown runs.
class TimeerScript final : public engine::Component {
public:
    static void describe(engine::Fields<TimeerScript>& fields);

    /// Minutes of the free ride's tank.
    static constexpr float kFreeRideMinutes = 29.0f;

    /// Starts the level's clock (the control-scheme choice).
    void settime();
    /// Starts the countdown again with the current values (the fuel dialog's buttons).
    void StartTimeAgain();
    /// Refills the gauge (a fuel pump or the rewarded video).
    void ResetTime();
    /// Ends a refill: the bus is released and the countdown goes on.
    void StartFuelAgain();

    float min = 0.0f;  // the budget in minutes; full scale is min x 60 units
    float sec = 0.0f;  // remaining units (seconds of driving)
    GameCompleteScript* gamecond = nullptr;
    std::vector<float> levelsMin;           // minutes per career level, entry k-1 for level k
    engine::ui::Slider* timebar = nullptr;  // the gauge; its parent carries the panel animator
    engine::ui::Text* percentgText = nullptr;
    int fuelPercentage = 0;
    bool fuelOnceDone = false;  // the low-fuel offer was made in this level
    engine::GameObject* FuelShortDialoge = nullptr;
    engine::ui::Text* seconds = nullptr;
    engine::ui::Text* levelFailReasonText = nullptr;

    /// A countdown is running.
    [[nodiscard]] bool counting() const { return counting_; }

private:
    void onDisable() override;
    engine::Sequence TimeRun();
    engine::Sequence FuelBarFill();
    void startCountdown();
    void stopAll();
    void takeBudget();
    void showPercentage(const char* suffix);
    [[nodiscard]] int percentage() const;

    bool counting_ = false;
};
