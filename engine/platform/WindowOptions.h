#pragma once

#include <cstdint>

namespace engine {

/// What the player asked of the window, class-wide, so that code far from the platform (an
/// options screen) can change it: the Window applies a change at the start of the next frame
/// and keeps these in step when F11 switches fullscreen. Without a window they are only kept.
class WindowOptions {
public:
    /// Desktop-sized fullscreen when true.
    static void setFullscreen(bool on);
    [[nodiscard]] static bool fullscreen();
    /// Frames wait for the display's refresh when true.
    static void setVsync(bool on);
    [[nodiscard]] static bool vsync();
    /// Raised by every set that changes a value; the Window applies what changed since it last looked.
    [[nodiscard]] static std::uint32_t revision();
    /// Windowed, vsync on, revision 0.
    static void reset();
};

}  // namespace engine
