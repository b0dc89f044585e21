/*
 * Turns each SDL event into calls on Input or the engine, and hands back a request when the window
 * itself has to act. handle() dispatches by event type; mouse and fingers share one pointer
 * stream, the mouse as id 0 and fingers from 1, both converted to drawable pixels. The conversion
 * uses the sizes last given to setSizes(), so after a resize these must be refreshed before
 * positions are right again. Between events it remembers whether the left button is down, which
 * finger holds which id, and whether an accelerometer has reported.
 */
#include "engine/platform/detail/EventTranslator.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine::detail {
namespace {

constexpr float kStandardGravity = 9.80665f;  // m/s² per g

// Buttons without a PadButton, such as the guide button and the stick presses, give nullopt, and
// handle() then leaves Input untouched.
std::optional<PadButton> padButtonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

std::optional<PadAxis> padAxisOf(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::TriggerRight;
        default:
            return std::nullopt;
    }
}

// Without an engine, as when events are fed to a translator on its own, the change is dropped.
void focus(bool focused) {
    if (Engine::exists()) Engine::current().notifyFocus(focused);
}

}  // namespace

void EventTranslator::setSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    window_ = windowPoints;
    drawable_ = drawablePixels;
}

Key EventTranslator::keyOf(SDL_Keycode sym) {
    // SDL's letter keycodes are consecutive ASCII values, so Key::A to Key::Z must stay
    // consecutive too: SDLK_c is 99, 99 - 97 = 2, giving Key::A + 2. The digits below rely on the
    // same order from Key::Num0.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
    switch (sym) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        // Android's back button arrives as this keycode and so acts as Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_F11:
            return Key::F11;
        case SDLK_F12:
            return Key::F12;
        default:
            return Key::Unknown;
    }
}

Vec2 EventTranslator::fromWindowPoints(int x, int y) const {
    // A 1280x720 window with a 2560x1440 drawable scales by 2, so a click at (100, 50) becomes
    // (200, 1440 - 100) = (200, 1340). A zero window size falls back to a scale of 1 instead of
    // dividing by zero.
    const float sx = window_.x > 0 ? drawable_.x / window_.x : 1.0f;
    const float sy = window_.y > 0 ? drawable_.y / window_.y : 1.0f;
    // SDL counts rows from the top; the game's screen space counts from the bottom.
    return {static_cast<float>(x) * sx, drawable_.y - static_cast<float>(y) * sy};
}

// SDL gives touches as fractions of the window, so only the drawable size matters: (0.25, 0.25) on
// 1280x720 becomes (320, 540). Clamping keeps a touch reported beyond the edge on the edge.
Vec2 EventTranslator::fromNormalized(float x, float y) const {
    return {std::clamp(x, 0.0f, 1.0f) * drawable_.x, (1.0f - std::clamp(y, 0.0f, 1.0f)) * drawable_.y};
}

// Only a finger going down may create an id. Motion or lift of a finger whose down was never seen
// gets -1, which the callers' id > 0 test drops.
int EventTranslator::fingerId(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The smallest free id from 1, so ids stay small and reusable like a phone's touch indices.
    int id = 1;
    // The map is ordered by SDL's finger, not by our id, so every raise of id restarts the scan.
    // With ids 2 and 1 in use in that order, the first pass raises id to 2, the second to 3, and
    // the third finds 3 free.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [f, used] : fingers_)
            if (used == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers_[finger] = id;
    return id;
}

void EventTranslator::pointer(PointerEvent::Phase phase, int id, Vec2 position) {
    Input::addPointerEvent(PointerEvent{phase, id, position});
}

WindowRequest EventTranslator::window(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focus(true);
            return WindowRequest::None;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focus(false);
            return WindowRequest::None;
        // SDL can send both events for one resize. The window answers by reading its sizes afresh,
        // so a second request changes nothing.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            return WindowRequest::Resized;
        case SDL_WINDOWEVENT_CLOSE:
            if (Engine::exists()) Engine::current().requestQuit(0);
            return WindowRequest::None;
        default:
            return WindowRequest::None;
    }
}

void EventTranslator::controllerSensor(const SDL_ControllerSensorEvent& e) {
    if (e.sensor != SDL_SENSOR_ACCEL) return;
    // From now on Window::beginFrame() stops writing the keyboard's tilt, which would otherwise
    // replace this reading every frame. Other sensors, such as a gyroscope, must not set it, hence
    // the return above.
    sensorSeen_ = true;
    // SDL reports the reaction to gravity in m/s² (+g on the axis pointing up); a phone reports
    // gravity itself in g: lying flat, (0, 0, -1); leaning right, +x.
    Input::setAccelerometer(Vec3{e.data[0], e.data[1], e.data[2]} * (-1.0f / kStandardGravity));
}

WindowRequest EventTranslator::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (Engine::exists()) Engine::current().requestQuit(0);
            return WindowRequest::None;
        case SDL_WINDOWEVENT:
            return window(e.window);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = keyOf(e.key.keysym.sym);
            const bool down = e.type == SDL_KEYDOWN;
            // A held key sends repeated downs. They are dropped here, and again for F11 below, so
            // holding F11 toggles fullscreen once.
            if (k != Key::Unknown && !(down && e.key.repeat)) Input::setKey(k, down);
            return (k == Key::F11 && down && !e.key.repeat) ? WindowRequest::ToggleFullscreen
                                                            : WindowRequest::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches. Those are skipped because the same
            // finger arrives as a finger event, and one touch would otherwise act as two pointers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return WindowRequest::None;
            // An up without our down (pressed outside the window) is no pointer event.
            if (e.type == SDL_MOUSEBUTTONUP && !mouseDown_) return WindowRequest::None;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            pointer(mouseDown_ ? PointerEvent::Phase::Down : PointerEvent::Phase::Up, 0,
                    fromWindowPoints(e.button.x, e.button.y));
            return WindowRequest::None;
        case SDL_MOUSEMOTION:
            // Moving the mouse without the left button held yields no pointer event.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return WindowRequest::None;
            pointer(PointerEvent::Phase::Drag, 0, fromWindowPoints(e.motion.x, e.motion.y));
            return WindowRequest::None;
        case SDL_FINGERDOWN:
            pointer(PointerEvent::Phase::Down, fingerId(e.tfinger.fingerId, true),
                    fromNormalized(e.tfinger.x, e.tfinger.y));
            return WindowRequest::None;
        case SDL_FINGERMOTION: {
            const int id = fingerId(e.tfinger.fingerId, false);
            if (id > 0) pointer(PointerEvent::Phase::Drag, id, fromNormalized(e.tfinger.x, e.tfinger.y));
            return WindowRequest::None;
        }
        case SDL_FINGERUP: {
            const int id = fingerId(e.tfinger.fingerId, false);
            if (id > 0) pointer(PointerEvent::Phase::Up, id, fromNormalized(e.tfinger.x, e.tfinger.y));
            // The id is freed only after the Up has used it. If fingers 1 and 2 are down and the
            // first lifts, the next finger gets 1 while the other keeps 2.
            fingers_.erase(e.tfinger.fingerId);
            return WindowRequest::None;
        }
        // Adding and removing both make the Window close its pads and reopen those present, so the
        // event's device index need not be passed on.
        case SDL_CONTROLLERDEVICEADDED:
            return WindowRequest::OpenGamepad;
        case SDL_CONTROLLERDEVICEREMOVED:
            return WindowRequest::CloseGamepad;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The event's controller id is not read, so all open pads drive one shared state; the
            // same holds for the axes.
            if (auto b = padButtonOf(e.cbutton.button))
                Input::setPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return WindowRequest::None;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axes run from -32768 to 32767, so the lowest value divides to slightly below
            // -1 and the clamp brings it back. The sign stays SDL's: positive y is stick down.
            if (auto a = padAxisOf(e.caxis.axis))
                Input::setPadAxis(*a, std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
            return WindowRequest::None;
        case SDL_CONTROLLERSENSORUPDATE:
            controllerSensor(e.csensor);
            return WindowRequest::None;
        default:
            return WindowRequest::None;
    }
}

}  // namespace engine::detail
