/*
 * Turns two key states into a tilt reading of length 1; the key bindings are shared by all
 * instances, the lean is each one's own.
 */
#include "engine/platform/KeyboardTilt.h"

#include <cmath>

namespace engine {

namespace {
Key tiltLeft = Key::J;
Key tiltRight = Key::L;
}  // namespace

void KeyboardTilt::setKeys(Key left, Key right) {
    tiltLeft = left;
    tiltRight = right;
}

Key KeyboardTilt::leftKey() { return tiltLeft; }
Key KeyboardTilt::rightKey() { return tiltRight; }

void KeyboardTilt::resetKeys() { setKeys(Key::J, Key::L); }

Vec3 KeyboardTilt::update(float seconds, bool leftHeld, bool rightHeld) {
    float target = 0.0f;
    if (leftHeld != rightHeld) target = leftHeld ? -1.0f : 1.0f;
    x_ = math::moveTowards(x_, target, kRampPerSecond * std::max(seconds, 0.0f));
    return reading();
}

// x 0.6 gives y -0.8; the max keeps rounding from putting a negative under the root.
Vec3 KeyboardTilt::reading() const { return {x_, -std::sqrt(std::max(0.0f, 1.0f - x_ * x_)), 0.0f}; }

}  // namespace engine
