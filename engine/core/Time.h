#pragma once

#include <cstdint>

namespace engine {

/// The frame clock, class-wide. All values in seconds. Advanced once per frame by the Engine.
class Time {
public:
    /// The fixed physics step: 0.02 s.
    static constexpr float kFixedDeltaTime = 0.02f;
    /// A real frame longer than this (1/3 s) counts as this long.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    /// Game-time speed factor, >= 0; 0 freezes game time, physics and scaled waits.
    [[nodiscard]] static float timeScale();
    /// Negative values are clamped to 0.
    static void setTimeScale(float scale);
    /// While suspended, game time stands still whatever the time scale: deltaTime is 0 and no
    /// fixed step runs, while real time goes on. Set while something takes over the whole screen
    /// (a full-screen advert), as a phone's system stops an app it covers; timeScale() keeps the
    /// value the game set. Takes effect from the next frame.
    [[nodiscard]] static bool suspended();
    static void setSuspended(bool suspended);
    /// This frame's game-time step: unscaledDeltaTime × timeScale (0 while suspended).
    [[nodiscard]] static float deltaTime();
    /// This frame's real step, capped at kMaxDeltaTime (the fixed step in headless runs).
    [[nodiscard]] static float unscaledDeltaTime();
    /// Game time since the engine started.
    [[nodiscard]] static double time();
    /// Real (unscaled) time since the engine started.
    [[nodiscard]] static double unscaledTime();
    /// Frames started since the engine started; the first frame is 1.
    [[nodiscard]] static std::int64_t frameCount();
    [[nodiscard]] static float fixedDeltaTime() { return kFixedDeltaTime; }

    /// Engine use: starts a new frame that took `realSeconds` of real time.
    static void beginFrame(float realSeconds);
    /// Engine use: back to time zero, time scale 1, not suspended.
    static void reset();
};

}  // namespace engine
