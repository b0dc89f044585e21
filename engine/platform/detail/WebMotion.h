#pragma once

namespace engine::detail {

/// The browser's motion sensor (devicemotion) as the device's tilt: each reading's
/// acceleration including gravity, turned from the device's axes into the screen's by the
/// screen's orientation angle, goes to Input::setAccelerometer in g (leaning right: +x). Only
/// in the web build; natively nothing is ever seen.
class WebMotion {
public:
    /// Starts listening (once; the page asks for the permission where a browser wants one).
    static void start();
    /// True once a real reading has arrived (the keyboard tilt then stays off).
    [[nodiscard]] static bool seen();
};

}  // namespace engine::detail
