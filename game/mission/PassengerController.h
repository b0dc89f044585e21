#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine {
class Animator;
class GameObject;
class NavAgent;
class PathMover;
}  // namespace engine

/// A station passenger: when chosen for a stop it walks its path into the bus on the door
/// event, sits down at the path's seat point (a path event calls SitNow) and reports it; at the
/// drop-off it stands up, waits 3 s and walks the same path backwards, then stops and turns.
class PassengerController final : public engine::Component {
public:
    static void describe(engine::Fields<PassengerController>& fields);

    /// The door event: true walks in, false stands up and walks out 3 s later. Only when chosen.
    void MoveNow(bool temp);
    /// Walks the path backwards from the point before the seat (called by name after 3 s).
    void walkNow();
    /// The seat point's path event: sits down once and counts as seated.
    void SitNow();
    /// The end of the way out: idle, turned to -90 degrees about the vertical axis.
    void StopAndTurnArround();

    /// m/s the figure's walk cycle is drawn for (0.8 s per two 0.64 m steps): walking, the
    /// animator runs at the agent's speed over this, so the feet neither slide nor tread air.
    static constexpr float kStridePace = 1.6f;

    bool idle = true;  // starting animator values ("isidle", "iswalk", "issit", "isstand")
    bool walk = false;
    bool sitdown = false;
    bool standup = false;
    engine::Animator* animator = nullptr;  // found when the scene starts
    bool ActiveNow = false;                // takes part in the next door event; never cleared
    bool isInBus = false;
    bool exitedPerson = false;
    int lastindex = 0;  // path point at which the passenger sat
    bool sitAlready = false;
    engine::GameObject* thisInstance = nullptr;

private:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;
    [[nodiscard]] engine::PathMover* mover() const;
    void setParam(const char* name, bool value);

    engine::Connection doorEvent_;
    engine::NavAgent* agent_ = nullptr;  // what moves the passenger, found at start
    bool walking_ = false;               // "iswalk" and "issit" as last set
    bool sitting_ = false;
};
