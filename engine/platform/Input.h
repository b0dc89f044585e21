#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Keys the game binds (a subset of a keyboard; names as printed on keys).
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    F11,
    F12,
    Count
};

/// Gamepad buttons (SDL game-controller layout names).
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
/// Gamepad axes, each -1..1 (triggers 0..1).
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

/// One pointer event in screen pixels (origin lower-left, +Y up). Mouse is pointer id 0;
/// touches use their finger ids from 1.
struct PointerEvent {
    enum class Phase : std::uint8_t { Down, Drag, Up };
    Phase phase = Phase::Down;
    int pointerId = 0;
    Vec2 position;
};

/// Everything Input holds for one frame apart from its pointer events, as plain values: what a
/// replay records after the platform has fed a frame and puts back on playback.
struct InputSample {
    static constexpr std::uint8_t kHeld = 1, kPressed = 2, kReleased = 4;
    std::array<std::uint8_t, static_cast<size_t>(Key::Count)> keys{};       ///< kHeld | kPressed | kReleased
    std::array<std::uint8_t, static_cast<size_t>(PadButton::Count)> pad{};  ///< kHeld | kPressed
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
    bool padConnected = false;
    Vec3 accelerometer{0, -1, 0};
    Vec2 screen{1280, 720};  ///< pixels
    float dpi = 96.0f;
    bool operator==(const InputSample&) const = default;
};

/// The input state of the current frame, class-wide. The platform (or a test, or the autopilot)
/// feeds it before step 1 of a frame; game code reads it. "Pressed" means went down this frame.
class Input {
public:
    [[nodiscard]] static bool keyHeld(Key key);
    [[nodiscard]] static bool keyPressed(Key key);
    [[nodiscard]] static bool keyReleased(Key key);
    [[nodiscard]] static bool padHeld(PadButton b);
    [[nodiscard]] static bool padPressed(PadButton b);
    [[nodiscard]] static float padAxis(PadAxis a);
    [[nodiscard]] static bool padConnected();
    /// The device's acceleration in g: x is the tilt to the right (-1..1 for a phone on its
    /// side), from a gamepad's sensor, or from the tilt keys, or from setAccelerometer.
    [[nodiscard]] static Vec3 accelerometer();
    /// The platform's back key (Escape; a phone's back button arrives as it).
    static constexpr Key kBackKey = Key::Escape;
    /// The back key went down this frame (and its press was not spent).
    [[nodiscard]] static bool backPressed() { return keyPressed(kBackKey); }
    /// This frame's pointer events, in order.
    [[nodiscard]] static const std::vector<PointerEvent>& pointerEvents();
    /// Whether a pointer is down and where it is now.
    [[nodiscard]] static bool pointerHeld(int pointerId = 0);
    [[nodiscard]] static Vec2 pointerPosition(int pointerId = 0);
    /// Screen size in pixels and dots per inch.
    [[nodiscard]] static Vec2 screenSize();
    [[nodiscard]] static float screenDpi();

    /// Feeding (platform, tests, autopilot), between frames or in step 1. newFrame() runs at the
    /// end of every frame (InputFrame); it clears edges and events but keeps what is held.
    static void newFrame();
    static void setKey(Key key, bool down);
    static void setPadButton(PadButton b, bool down);
    static void setPadAxis(PadAxis a, float value);
    static void setPadConnected(bool connected);
    static void setAccelerometer(Vec3 g);
    static void addPointerEvent(PointerEvent e);
    /// Spends this frame's press of a key or pad button: one press does one thing, so once the
    /// UI has acted on it, keyPressed / padPressed (and backPressed) report false to every later
    /// reader until the next press. What is held and released is unchanged (a held pedal stays
    /// held). No effect on a key that did not go down this frame.
    static void consumeKeyPress(Key key);
    static void consumePadPress(PadButton b);
    /// Presses the back key for this frame only, as a phone's back button would (the UI calls it
    /// for a gamepad's B where no widget owns that button): backPressed() and the back key's
    /// shortcuts see it; nothing is held.
    static void pressBackKey();
    static void setScreen(Vec2 sizePixels, float dpi);
    /// This frame's state as plain values (no allocation); the pointer events are pointerEvents().
    static void sample(InputSample& out);
    /// Replaces this frame's state with `s` and its pointer events with `events` (held pointers
    /// follow the events as addPointerEvent's do). Replays call it in step 1.
    static void restore(const InputSample& s, std::span<const PointerEvent> events);
    /// Everything released, screen 1280×720 at 96 dpi, accelerometer (0, -1, 0).
    static void reset();
};

}  // namespace engine
