#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

/// How the game window starts.
struct WindowDef {
    std::string title;  ///< the window's caption, given by the program
    int width = 1280;   ///< pixels
    int height = 720;   ///< pixels
    bool resizable = true;
    bool fullscreen = false;  ///< desktop-sized fullscreen; F11 toggles it
    bool hidden = false;      ///< no window on screen (tests, benchmarks, screenshots)
    bool vsync = true;        ///< wait for the display between frames
};

/// The platform subsystem: one SDL window with an OpenGL 3.3 core context, and the devices
/// behind it. Its beginFrame() polls the system once per frame and feeds engine::Input: keys
/// with edges, mouse and touch as pointer events (pixels, origin lower-left), gamepad buttons,
/// axes and accelerometer, keyboard tilt (J leans left, L leans right) when no gamepad sensor
/// reports, screen size and dpi; focus changes go to Engine::notifyFocus and closing the
/// window to Engine::requestQuit(0). F11 toggles fullscreen. Changes asked through
/// WindowOptions (fullscreen, vsync) apply at the start of the next frame. Add it before the
/// Renderer.
class Window final : public Subsystem {
public:
    /// Opens the window and its GL context; null (after one log line saying why) when the
    /// system cannot give either, e.g. with no display.
    [[nodiscard]] static std::unique_ptr<Window> create(const WindowDef& def = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void beginFrame() override;

    /// The size of the drawable area in pixels.
    [[nodiscard]] Vec2 drawableSize() const;
    /// Resizes the window (points; pixels on ordinary screens).
    void setSize(int width, int height);
    [[nodiscard]] bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    /// Whether the swap waits for the display now.
    [[nodiscard]] bool vsync() const;
    /// Shows the finished frame (the Renderer calls it).
    void present();
    /// Makes this window's GL context current on the calling thread.
    void makeCurrent();
    /// Keeps this window's GL context (and the window) alive while held, even after the
    /// Window itself is gone: the Renderer holds one so it can free its GL objects last.
    [[nodiscard]] std::shared_ptr<void> keepContext() const;
    /// The GL version string of the context (diagnostics).
    [[nodiscard]] std::string glVersion() const;
    /// True where the GL runs each instance of an instanced draw as a draw of its own: a
    /// browser's software WebGL (SwiftShader, llvmpipe). False natively.
    [[nodiscard]] bool drawsInstancesApart() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    void refreshSizes();
    void applyOptions();
    void openGamepads();

    std::unique_ptr<Impl> impl_;
    bool fullscreen_ = false;
};

}  // namespace engine
