#pragma once

#include <SDL2/SDL.h>  // the full path: test programs see no SDL include directory

#include <map>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

namespace engine::detail {

/// What a translated event asks of the window itself.
enum class WindowRequest { None, ToggleFullscreen, OpenGamepad, CloseGamepad, Resized };

/// Turns SDL events into engine::Input state and engine notifications (focus, quit). Holds
/// only what the translation needs (window and drawable sizes, finger ids), so tests can feed
/// it synthetic events without a window.
class EventTranslator {
public:
    /// Window size in SDL's units (points) and the drawable size in pixels (they differ on
    /// high-density screens).
    void setSizes(Vec2 windowPoints, Vec2 drawablePixels);
    [[nodiscard]] Vec2 drawableSize() const { return drawable_; }

    /// Feeds one event; returns what the window must do about it.
    WindowRequest handle(const SDL_Event& e);

    /// A gamepad's accelerometer reported since it was opened (keyboard tilt then stays off).
    [[nodiscard]] bool sensorSeen() const { return sensorSeen_; }
    void forgetSensor() { sensorSeen_ = false; }

    [[nodiscard]] static Key keyOf(SDL_Keycode sym);

private:
    void pointer(PointerEvent::Phase phase, int id, Vec2 position);
    [[nodiscard]] Vec2 fromWindowPoints(int x, int y) const;
    [[nodiscard]] Vec2 fromNormalized(float x, float y) const;
    int fingerId(SDL_FingerID finger, bool create);
    WindowRequest window(const SDL_WindowEvent& e);
    void controllerSensor(const SDL_ControllerSensorEvent& e);

    Vec2 window_{1280, 720};
    Vec2 drawable_{1280, 720};
    bool mouseDown_ = false;
    bool sensorSeen_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine::detail
