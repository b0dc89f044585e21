/*
 * Keeps the input of the whole process in one static InputState, which the feeding calls write and
 * the queries read. Held keys, axes and pointer positions last until changed, while presses,
 * releases and pointer events last until newFrame. So newFrame must run before a frame's input is
 * fed, or it would wipe that input. sample and restore carry the state out and back in, with
 * pointer events handed over separately. Nothing here locks, so the calls belong on one thread.
 */
#include "engine/platform/Input.h"

#include <array>
#include <map>

namespace engine {
namespace {

struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> held{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed{};
    std::array<bool, static_cast<size_t>(Key::Count)> released{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padPressed{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
    bool padConnected = false;
    Vec3 accel{0, -1, 0};
    std::vector<PointerEvent> events;
    // Holds only pointers that are down, whereas lastPosition keeps its entry after the pointer
    // lifts.
    std::map<int, Vec2> pointersDown;
    std::map<int, Vec2> lastPosition;
    Vec2 screen{1280, 720};
    float dpi = 96.0f;
};

// Built on first use, so it is ready whatever the order of static initialisation.
InputState& st() {
    static InputState s;
    return s;
}

// The arrays are indexed unchecked, so Count itself must not be passed.
size_t idx(Key k) { return static_cast<size_t>(k); }
size_t idx(PadButton b) { return static_cast<size_t>(b); }

}  // namespace

bool Input::keyHeld(Key key) { return st().held[idx(key)]; }
bool Input::keyPressed(Key key) { return st().pressed[idx(key)]; }
bool Input::keyReleased(Key key) { return st().released[idx(key)]; }
bool Input::padHeld(PadButton b) { return st().padHeld[idx(b)]; }
bool Input::padPressed(PadButton b) { return st().padPressed[idx(b)]; }
float Input::padAxis(PadAxis a) { return st().axes[static_cast<size_t>(a)]; }
bool Input::padConnected() { return st().padConnected; }
Vec3 Input::accelerometer() { return st().accel; }
// Refers to the live list: newFrame, restore and reset empty it.
const std::vector<PointerEvent>& Input::pointerEvents() { return st().events; }
bool Input::pointerHeld(int id) { return st().pointersDown.count(id) > 0; }
// Still answers after the pointer lifts; an id never seen gives a default Vec2.
Vec2 Input::pointerPosition(int id) {
    auto it = st().lastPosition.find(id);
    return it == st().lastPosition.end() ? Vec2{} : it->second;
}
Vec2 Input::screenSize() { return st().screen; }
float Input::screenDpi() { return st().dpi; }

void Input::newFrame() {
    InputState& s = st();
    s.pressed.fill(false);
    s.released.fill(false);
    s.padPressed.fill(false);
    s.events.clear();
}

void Input::setKey(Key key, bool down) {
    InputState& s = st();
    // Compared with the old state before `held` is overwritten, so a repeated down raises no
    // second press. Down and up within one frame leave both pressed and released set, with held
    // false.
    if (down && !s.held[idx(key)]) s.pressed[idx(key)] = true;
    if (!down && s.held[idx(key)]) s.released[idx(key)] = true;
    s.held[idx(key)] = down;
}

void Input::setPadButton(PadButton b, bool down) {
    InputState& s = st();
    if (down && !s.padHeld[idx(b)]) s.padPressed[idx(b)] = true;
    s.padHeld[idx(b)] = down;
}

// Clears only the press: the key stays held, and a repeated down does not bring the press back
// before a release.
void Input::consumeKeyPress(Key key) { st().pressed[idx(key)] = false; }
void Input::consumePadPress(PadButton b) { st().padPressed[idx(b)] = false; }
// Sets the press without `held`, so no release follows from it.
void Input::pressBackKey() { st().pressed[idx(kBackKey)] = true; }

void Input::setPadAxis(PadAxis a, float value) { st().axes[static_cast<size_t>(a)] = value; }
void Input::setPadConnected(bool connected) { st().padConnected = connected; }
void Input::setAccelerometer(Vec3 g) { st().accel = g; }

void Input::addPointerEvent(PointerEvent e) {
    InputState& s = st();
    s.events.push_back(e);
    s.lastPosition[e.pointerId] = e.position;
    // Any phase other than Up counts as down, even for an id not seen before.
    if (e.phase == PointerEvent::Phase::Up)
        s.pointersDown.erase(e.pointerId);
    else
        s.pointersDown[e.pointerId] = e.position;
}

void Input::setScreen(Vec2 sizePixels, float dpi) {
    st().screen = sizePixels;
    st().dpi = dpi;
}

// Packs each key's flags into one byte; pad buttons have no release flag. Pointer events and the
// two pointer maps are not included.
void Input::sample(InputSample& out) {
    const InputState& s = st();
    for (size_t i = 0; i < out.keys.size(); ++i)
        out.keys[i] = static_cast<std::uint8_t>((s.held[i] ? InputSample::kHeld : 0) |
                                                (s.pressed[i] ? InputSample::kPressed : 0) |
                                                (s.released[i] ? InputSample::kReleased : 0));
    for (size_t i = 0; i < out.pad.size(); ++i)
        out.pad[i] = static_cast<std::uint8_t>((s.padHeld[i] ? InputSample::kHeld : 0) |
                                               (s.padPressed[i] ? InputSample::kPressed : 0));
    out.axes = s.axes;
    out.padConnected = s.padConnected;
    out.accelerometer = s.accel;
    out.screen = s.screen;
    out.dpi = s.dpi;
}

void Input::restore(const InputSample& in, std::span<const PointerEvent> events) {
    InputState& s = st();
    for (size_t i = 0; i < in.keys.size(); ++i) {
        // Written directly rather than through setKey, so the edges are those of the sample
        // whatever was held before.
        s.held[i] = (in.keys[i] & InputSample::kHeld) != 0;
        s.pressed[i] = (in.keys[i] & InputSample::kPressed) != 0;
        s.released[i] = (in.keys[i] & InputSample::kReleased) != 0;
    }
    for (size_t i = 0; i < in.pad.size(); ++i) {
        s.padHeld[i] = (in.pad[i] & InputSample::kHeld) != 0;
        s.padPressed[i] = (in.pad[i] & InputSample::kPressed) != 0;
    }
    s.axes = in.axes;
    s.padConnected = in.padConnected;
    s.accel = in.accelerometer;
    s.screen = in.screen;
    s.dpi = in.dpi;
    // Emptied before `events` is read, so that span must not view the list returned by
    // pointerEvents.
    s.events.clear();
    // Feeding the events again updates the pointer maps, which are not cleared first. Samples
    // therefore need restoring in order, from the pointer state they began with.
    for (const PointerEvent& e : events) addPointerEvent(e);
}

// Screen size and dpi fall back to their defaults too, until setScreen is called again.
void Input::reset() { st() = InputState{}; }

}  // namespace engine
