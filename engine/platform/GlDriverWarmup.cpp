#include "engine/platform/GlDriverWarmup.h"

#if defined(__EMSCRIPTEN__)

namespace engine {
void GlDriverWarmup::start() {}
void GlDriverWarmup::finish() {}
}  // namespace engine

#else

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// The few EGL entry points the worker needs, from the same library SDL opens later.
struct Egl {
    PFNEGLGETPROCADDRESSPROC getProcAddress = nullptr;
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = nullptr;
    PFNEGLINITIALIZEPROC initialize = nullptr;
    PFNEGLTERMINATEPROC terminate = nullptr;
    PFNEGLRELEASETHREADPROC releaseThread = nullptr;

    bool open() {
        // Never closed: SDL opens the same library for the window and keeps it.
        void* lib = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) return false;
        getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(lib, "eglGetProcAddress"));
        initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(lib, "eglInitialize"));
        terminate = reinterpret_cast<PFNEGLTERMINATEPROC>(dlsym(lib, "eglTerminate"));
        releaseThread = reinterpret_cast<PFNEGLRELEASETHREADPROC>(dlsym(lib, "eglReleaseThread"));
        if (!getProcAddress || !initialize || !terminate || !releaseThread) return false;
        getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(getProcAddress("eglGetPlatformDisplayEXT"));
        return getPlatformDisplay != nullptr;
    }
};

struct Warmup {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    bool started = false;
    std::thread worker;

    // A run whose window never opened still lets the worker go before the process ends.
    ~Warmup() { stop(); }

    void stop() {
        if (!worker.joinable()) return;
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        worker.join();
    }

    void run() {
        Egl egl;
        EGLDisplay display = EGL_NO_DISPLAY;
        if (egl.open())
            display = egl.getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        const bool ready = display != EGL_NO_DISPLAY && egl.initialize(display, &major, &minor) == EGL_TRUE;
        // Held until the window's own display has the driver, else closing it could unload it.
        std::unique_lock lock(mutex);
        released.wait(lock, [this] { return release; });
        lock.unlock();
        if (ready) egl.terminate(display);
        if (egl.releaseThread) egl.releaseThread();
    }
};

Warmup& warmup() {
    static Warmup w;
    return w;
}

}  // namespace

void GlDriverWarmup::start() {
    Warmup& w = warmup();
    if (w.started) return;
    w.started = true;
    // SDL's offscreen and dummy drivers start at once: there is nothing to overlap, and a
    // second display loading beside the window's would only compete with it.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
        const std::string_view name(driver);
        if (name.find("offscreen") != std::string_view::npos || name.find("dummy") != std::string_view::npos)
            return;
    }
    try {
        w.worker = std::thread([&w] { w.run(); });
    } catch (const std::system_error&) {
        // No thread: the window loads the driver itself, as it always could.
    }
}

void GlDriverWarmup::finish() { warmup().stop(); }

}  // namespace engine

#endif
