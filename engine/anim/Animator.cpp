/*
 * Runs a state machine whose states are animation clips. The scene file fills the text fields, and
 * build turns them once into parameters, clips and rules that refer to each other by index;
 * methods that need these call build first. Setting a parameter only stores it. Each update scales
 * the frame time and passes it to step, which moves the clock, takes the first rule that is ready
 * and poses the bones.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::describe(Fields<Animator>& fields) {
    fields.field("parameters", &Animator::parameters_)
        .field("states", &Animator::states_)
        .field("transitions", &Animator::transitions_)
        .field("bones", &Animator::bones_)
        .field("tracks", &Animator::tracks_)
        .field("unscaledTime", &Animator::unscaledTime_)
        .field("speed", &Animator::speed_)
        .call("Play", &Animator::playByName);
}

std::string Animator::where() const { return "Animator " + gameObject().path(); }

// It is const so that getters can trigger it, which is why the tables it fills are mutable. Text
// changed after the first call is not read again.
void Animator::build() const {
    if (built_) return;
    built_ = true;
    for (const std::string& line : parameters_) {
        const std::vector<std::string_view> w = animtext::split(line);
        std::string_view name = w.size() == 1 ? w[0] : std::string_view{};
        bool value = false;
        const size_t eq = name.find('=');
        bool ok = !name.empty();
        // "doorclose=false" becomes the name "doorclose" with value false. "open=" fails on its
        // empty value, and "=true" passes here but is rejected below for its empty name.
        if (ok && eq != std::string_view::npos) {
            const std::string_view v = name.substr(eq + 1);
            ok = v == "true" || v == "false";
            value = v == "true";
            name = name.substr(0, eq);
        }
        if (!ok || name.empty()) {
            Log::write(where() + ": parameter \"" + line +
                       "\" is not NAME, NAME=true or NAME=false; ignored");
            continue;
        }
        if (parameterIndex(name) >= 0) {
            Log::write(where() + ": parameter \"" + std::string(name) +
                       "\" is declared twice; the first one stays");
            continue;
        }
        params_.emplace_back(std::string(name), value);
    }
    clips_ = AnimationClip::build(states_, tracks_, gameObject(), bones_, where());
    // Transitions come last because parseTransition looks up states and parameters by name and
    // keeps only their indices.
    for (const std::string& line : transitions_) parseTransition(line);
}

void Animator::parseTransition(const std::string& line) const {
    const std::vector<std::string_view> w = animtext::split(line);
    auto bad = [&](const std::string& why) {
        Log::write(where() + ": transition \"" + line + "\": " + why + "; ignored");
    };
    // Four words are the minimum, so a rule needs "exit" or at least one condition: "closed ->
    // open" alone is rejected.
    if (w.size() < 4 || w[1] != "->") return bad("is not FROM -> TO [exit] [p] [!p] ...");
    Transition t;
    if (w[0] != "*") {
        t.from = stateIndex(w[0]);
        if (t.from < 0) return bad("no state \"" + std::string(w[0]) + "\"");
    }
    t.to = stateIndex(w[2]);
    if (t.to < 0) return bad("no state \"" + std::string(w[2]) + "\"");
    for (size_t i = 3; i < w.size(); ++i) {
        if (w[i] == "exit") {
            t.exitTime = true;
            continue;
        }
        // Indexing the first character is fine because split returns no empty words. A lone "!"
        // leaves an empty name, which matches no parameter, so the whole line is dropped.
        const bool want = w[i][0] != '!';
        const std::string_view name = want ? w[i] : w[i].substr(1);
        const int p = parameterIndex(name);
        if (p < 0) return bad("no parameter \"" + std::string(name) + "\"");
        t.conditions.emplace_back(p, want);
    }
    rules_.push_back(std::move(t));
}

int Animator::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].first == name) return static_cast<int>(i);
    return -1;
}

int Animator::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    build();
    const int p = parameterIndex(name);
    if (p < 0) {
        Log::write(where() + ": no parameter \"" + std::string(name) + "\"");
        return;
    }
    params_[static_cast<size_t>(p)].second = value;
}

bool Animator::getBool(std::string_view name) const {
    build();
    const int p = parameterIndex(name);
    if (p < 0) {
        Log::write(where() + ": no parameter \"" + std::string(name) + "\"");
        return false;
    }
    return params_[static_cast<size_t>(p)].second;
}

bool Animator::hasParameter(std::string_view name) const {
    build();
    return parameterIndex(name) >= 0;
}

float Animator::currentStateLength(int layer) const {
    build();
    if (layer != 0) {
        Log::write(where() + ": no layer " + std::to_string(layer) + " (only layer 0)");
        return 0.0f;
    }
    // current_ starts at 0, the entry state, and later takes only indices found by stateIndex, so
    // an empty clip list is the one case to guard.
    return clips_.empty() ? 0.0f : clips_[static_cast<size_t>(current_)].length;
}

std::string Animator::currentStateName() const {
    build();
    return clips_.empty() ? std::string() : clips_[static_cast<size_t>(current_)].name;
}

void Animator::play(std::string_view state) {
    build();
    const int s = stateIndex(state);
    if (s < 0) {
        Log::write(where() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    // No rule is consulted here, and the first pose is applied at once without waiting for an
    // update.
    current_ = s;
    stateTime_ = 0.0f;
    clips_[static_cast<size_t>(current_)].apply(0.0f);
}

bool Animator::ready(const Transition& t) const {
    // A "*" rule skips its own target, since otherwise it would restart that state on every update
    // while its conditions hold. A rule with a named state may lead back to itself, as in "walk ->
    // walk exit".
    if (t.from >= 0 ? t.from != current_ : t.to == current_) return false;
    const AnimationClip& state = clips_[static_cast<size_t>(current_)];
    // The tolerance absorbs the rounding of summed frame times (40 steps of 0.02 s < 0.8 s).
    if (t.exitTime && stateTime_ + 1e-4f < state.length) return false;
    for (const auto& [p, want] : t.conditions)
        if (params_[static_cast<size_t>(p)].second != want) return false;
    return true;
}

void Animator::setSpeed(float speed) {
    // Infinity counts as not finite and gives 1, not 10, while 50 gives 10. The test comes first
    // because clamp would let NaN through.
    speed_ = std::isfinite(speed) ? std::clamp(speed, 0.0f, 10.0f) : 1.0f;
}

void Animator::onUpdate() {
    // A speed set through the scene file is read as setSpeed reads it.
    setSpeed(speed_);
    step((unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed_);
}

void Animator::step(float dt) {
    build();
    // With no time passing, rules are not checked either: while the time scale or speed is 0, a
    // changed parameter waits for the next step that advances.
    if (clips_.empty() || dt <= 0.0f) return;
    stateTime_ += dt;
    // The reference keeps naming the old state after current_ changes, and holds because clips_
    // doesn't grow once built.
    const AnimationClip& before = clips_[static_cast<size_t>(current_)];
    // List order is priority, and the return below allows one transition per step. Time beyond the
    // exit is dropped: a 0.8 s state left at 0.82 s starts the next one at 0, not 0.02.
    for (const Transition& t : rules_) {
        if (!ready(t)) continue;
        // A state left on its exit time ends on its last key, not one frame short of it.
        before.apply(t.exitTime && !before.loop ? before.length : before.clipTime(stateTime_));
        current_ = t.to;
        stateTime_ = 0.0f;
        // This comes after the old state's final pose, so a bone that the new state has no track
        // for stays where the old one left it.
        clips_[static_cast<size_t>(current_)].apply(0.0f);
        return;
    }
    // No rule fired: a looping state wraps round, and any other holds its end pose once its length
    // has passed.
    before.apply(before.clipTime(stateTime_));
}

}  // namespace engine
