#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
}  // namespace engine

/// Keeps a parked or roaming vehicle asleep (kinematic body, sounds off) until the player's bus
/// enters its trigger zone, and puts it back to sleep when the bus leaves. Two seconds after the
/// scene starts it collects the sound sources of its own object and falls asleep.
class TrafficControler final : public engine::Component {
public:
    static void describe(engine::Fields<TrafficControler>& fields);

    /// Called by name 2 s (game time) after the scene starts: collects the sounds, then sleeps.
    void ActiveNow();
    /// true wakes the vehicle (simulated body, sounds on); false puts it to sleep.
    void SetValues(bool isActive);

    /// Seconds after the scene start at which ActiveNow runs.
    static constexpr float kWakeDelay = 2.0f;

    engine::GameObject* instance = nullptr;         // the vehicle's own object
    std::vector<engine::AudioSource*> audioSource;  // its sounds, collected by ActiveNow

private:
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
