#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

/// A state machine of keyframed poses driven by bool parameters (door panels, passenger poses,
/// the fuel gauge panel's slide). One layer, layer 0. Everything is data in the scene file:
///   "parameters":  ["dooropen", "doorclose=false"]          names, optional "=true"/"=false"
///   "states":      ["closed 0", "opening 0.8", "open 0", "walk 1.2 loop"]   NAME [LENGTH] [loop]
///   "transitions": ["closed -> opening dooropen !doorclose", "opening -> open exit", "* -> idle isidle"]
///   "bones":       [object, ...]                            what track lines can name by index
///   "tracks":      ["opening 0 position 0:0,0,0 0.8:0.6,0,0"]  STATE BONE PROPERTY keys (KeyframeTrack)
/// The first state is the entry state. A transition "FROM -> TO" fires when all its conditions
/// hold ("p" needs p true, "!p" needs it false) and, with "exit", once the state has run its
/// length; "*" is any state other than TO. Transitions are checked in list order once per
/// update, so a parameter change shows in the state on the animator's next update, not at once:
/// currentStateLength read straight after setBool gives the state the animator is still in.
/// Runs in game time (frozen while timeScale is 0) unless `unscaledTime` is set, times `speed`
/// (1: as written; a walker's owner sets it from how fast the walker goes). A bad line logs
/// one line naming the object and is left out.
class Animator final : public Component {
public:
    static void describe(Fields<Animator>& fields);

    /// Sets a bool parameter; an unknown name logs one line and changes nothing.
    void setBool(std::string_view name, bool value);
    /// A parameter's value; false (and one log line) for an unknown name.
    [[nodiscard]] bool getBool(std::string_view name) const;
    [[nodiscard]] bool hasParameter(std::string_view name) const;

    /// Length in seconds of the current state on `layer` (only layer 0 exists; others log one
    /// line and give 0). 0 for an animator without states.
    [[nodiscard]] float currentStateLength(int layer) const;
    /// The current state's name ("" without states).
    [[nodiscard]] std::string currentStateName() const;
    [[nodiscard]] bool isInState(std::string_view name) const { return currentStateName() == name; }
    /// Seconds spent in the current state (not wrapped for looping states).
    [[nodiscard]] float stateTime() const { return stateTime_; }
    /// How fast the states run: 1 as written, 0 holds the pose, up to 10; anything else is
    /// clamped to that range (a value that is not a number is 1).
    void setSpeed(float speed);
    [[nodiscard]] float speed() const { return speed_; }
    /// Switches to a state at once, from its start; an unknown name logs one line.
    void play(std::string_view state);

    /// Advances by `dt` seconds: time, then at most one transition, then the pose. The engine
    /// calls it every frame; tests and tools may call it directly.
    void step(float dt);

private:
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        bool exitTime = false;
        std::vector<std::pair<int, bool>> conditions;  // parameter index, value required
    };

    void onUpdate() override;
    void playByName(std::string state) { play(state); }
    void build() const;  // once, on first need: animators on inactive objects still take parameters
    [[nodiscard]] int parameterIndex(std::string_view name) const;
    [[nodiscard]] int stateIndex(std::string_view name) const;
    [[nodiscard]] bool ready(const Transition& t) const;
    void parseTransition(const std::string& line) const;
    [[nodiscard]] std::string where() const;

    std::vector<std::string> parameters_;
    std::vector<std::string> states_;
    std::vector<std::string> transitions_;
    std::vector<GameObject*> bones_;
    std::vector<std::string> tracks_;
    bool unscaledTime_ = false;
    float speed_ = 1.0f;

    mutable bool built_ = false;
    mutable std::vector<std::pair<std::string, bool>> params_;
    mutable std::vector<AnimationClip> clips_;
    mutable std::vector<Transition> rules_;
    int current_ = 0;
    float stateTime_ = 0.0f;
};

}  // namespace engine
