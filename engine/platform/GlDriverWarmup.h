#pragma once

namespace engine {

/// Loads the system's OpenGL driver on a worker thread while start-up goes on, so that the
/// window's own driver load (tens of milliseconds of mapping and relocating a software
/// rasteriser and its compiler) overlaps the display connection, the preference store and the
/// log instead of following them. The worker opens a display of its own on EGL's surfaceless
/// platform and holds it until the window has made its context, then lets it go: the driver
/// stays loaded for the window's display. Where there is no EGL, no surfaceless platform or no
/// thread (a browser), or SDL is asked for its offscreen or dummy driver (which start at once),
/// it does nothing and the window loads the driver as before.
class GlDriverWarmup {
public:
    /// Starts the worker; once per process, later calls do nothing. Call before the window.
    static void start();
    /// Waits for the worker and closes its display (main thread). Window::create calls it once
    /// its context exists; a run that never opens a window calls it before exit. Does nothing
    /// when start() was never called.
    static void finish();
};

}  // namespace engine
