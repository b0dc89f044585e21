#include "engine/platform/detail/WebMotion.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace engine::detail {
namespace {

constexpr double kStandardGravity = 9.80665;  // m/s²
bool started = false;
bool readingSeen = false;

// 0, 90, 180 or 270: how far the screen's content is turned counter-clockwise from the
// device's natural orientation.
int screenAngle() {
    // clang-format off
    return EM_ASM_INT({
        const o = screen.orientation;
        const a = o && typeof o.angle === 'number' ? o.angle : (window.orientation || 0);
        return ((a % 360) + 360) % 360;
    });
    // clang-format on
}

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
    // The browser reports the reaction to gravity (+g on the axis pointing up) in m/s²; an event
    // without a sensor behind it carries nulls, read as zeros (supportedFields is not to be
    // trusted here: this emscripten leaves it 0).
    const double ax = e->accelerationIncludingGravityX, ay = e->accelerationIncludingGravityY;
    const double az = e->accelerationIncludingGravityZ;
    if (ax * ax + ay * ay + az * az < 1.0) return EM_FALSE;
    const double a = screenAngle() * 3.14159265358979 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Gravity in g along the screen's right and up.
    const double gx = -(ax * c - ay * s) / kStandardGravity;
    const double gy = -(ax * s + ay * c) / kStandardGravity;
    const double gz = -az / kStandardGravity;
    if (!readingSeen) Log::write("tilt: the motion sensor steers");
    readingSeen = true;
    Input::setAccelerometer(Vec3{static_cast<float>(gx), static_cast<float>(gy), static_cast<float>(gz)});
    return EM_FALSE;
}

}  // namespace

void WebMotion::start() {
    if (started) return;
    started = true;
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, onMotion);
}

bool WebMotion::seen() { return readingSeen; }

}  // namespace engine::detail
#else
namespace engine::detail {
void WebMotion::start() {}
bool WebMotion::seen() { return false; }
}  // namespace engine::detail
#endif
