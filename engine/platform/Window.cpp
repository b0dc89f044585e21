#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/GlDriverWarmup.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyboardTilt.h"
#include "engine/platform/WindowOptions.h"
#include "engine/platform/detail/EventTranslator.h"
#include "engine/platform/detail/WebMotion.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

constexpr float kDefaultDpi = 96.0f;

void requestGlAttributes() {
#ifdef __EMSCRIPTEN__
    // WebGL2: GLES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// On X11, GL through EGL shows the first frame about 30 ms sooner than through GLX, which
// probes its extensions with a throw-away window and context of its own. SDL reads the hint when
// its video starts. An X server without EGL falls back to GLX; SDL_VIDEO_X11_FORCE_EGL=0 in the
// environment chooses GLX outright. Other video drivers ignore the hint.
bool startVideoWithGl() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (SDL_GL_LoadLibrary(nullptr) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
}

// The first window keeps SDL's video and its GL library loaded for the rest of the process:
// unloading and reloading the GL driver for every window costs time, and a driver unloaded
// before exit leaves allocations the leak checker cannot name or suppress.
void keepVideoLoaded() {
    static const bool kept = startVideoWithGl();
    (void)kept;
}

// With no reachable display SDL falls back to drivers that show nothing (offscreen, dummy). Those
// are for tests and tools, which ask for them by name in SDL_VIDEODRIVER; nobody else gets one.
bool shownDriverOrAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && std::string_view(asked).find(name) != std::string_view::npos) return true;
    Log::error("window: no display to show a window on (only SDL's " + std::string(name) +
               " driver started)");
    return false;
}

}  // namespace

// The SDL window and its GL context. Shared, so that a Renderer destroyed after the Window
// subsystem can still free its GL objects in a live context.
struct Surface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool video = false;

    ~Surface() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

struct Window::Impl {
    std::shared_ptr<Surface> surface = std::make_shared<Surface>();
    SDL_Window* window = nullptr;
    std::vector<SDL_GameController*> pads;
    detail::EventTranslator translator;
    KeyboardTilt tilt;
    bool gamepads = false;
    bool unpacedSwap = false;  // the offscreen driver's swap
    bool vsync = true;
    std::uint32_t optionsSeen = 0;  // WindowOptions::revision() last applied

    // SDL counts subsystem starts, so every window starts and stops its own.
    bool init() {
        keepVideoLoaded();
        surface->video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!surface->video) {
            Log::error(std::string("window: no video device (") + SDL_GetError() + ")");
            return false;
        }
        // Gamepads are optional: a machine without the joystick subsystem still plays.
        gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        return true;
    }

    ~Impl() {
        for (SDL_GameController* p : pads) SDL_GameControllerClose(p);
        if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

std::unique_ptr<Window> Window::create(const WindowDef& def) {
    auto impl = std::make_unique<Impl>();
    if (!impl->init()) return nullptr;
    if (!shownDriverOrAskedFor()) return nullptr;
    requestGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = impl->surface->window = SDL_CreateWindow(
        def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    if (!impl->window) {
        Log::error(std::string("window: cannot open a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    impl->surface->context = SDL_GL_CreateContext(impl->window);
    GlDriverWarmup::finish();  // the driver is now held by the window's own display
    if (!impl->surface->context) {
        Log::error(std::string("window: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    impl->vsync = def.vsync;
    WindowOptions::setFullscreen(def.fullscreen);
    WindowOptions::setVsync(def.vsync);
    impl->optionsSeen = WindowOptions::revision();
    const char* driver = SDL_GetCurrentVideoDriver();
    impl->unpacedSwap = driver && std::string_view(driver) == "offscreen";
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    w->fullscreen_ = def.fullscreen;
    w->refreshSizes();
    w->openGamepads();
    detail::WebMotion::start();
    return w;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

void Window::refreshSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
    impl_->translator.setSizes({static_cast<float>(ww), static_cast<float>(wh)},
                               {static_cast<float>(dw), static_cast<float>(dh)});
    float dpi = kDefaultDpi;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    float ddpi = 0.0f;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 1.0f) dpi = ddpi;
    Input::setScreen({static_cast<float>(dw), static_cast<float>(dh)}, dpi);
}

void Window::openGamepads() {
    for (SDL_GameController* p : impl_->pads) SDL_GameControllerClose(p);
    impl_->pads.clear();
    impl_->translator.forgetSensor();
    if (!impl_->gamepads) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
            SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
        impl_->pads.push_back(pad);
    }
    Input::setPadConnected(!impl_->pads.empty());
}

void Window::beginFrame() {
    // Edges are cleared at the end of each frame (InputFrame), so what tests or the autopilot
    // fed before this frame survives next to the system's events.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (impl_->translator.handle(e)) {
            case detail::WindowRequest::ToggleFullscreen:
                WindowOptions::setFullscreen(!fullscreen_);
                break;
            case detail::WindowRequest::OpenGamepad:
            case detail::WindowRequest::CloseGamepad:
                openGamepads();
                break;
            case detail::WindowRequest::Resized:
                refreshSizes();
                break;
            case detail::WindowRequest::None:
                break;
        }
    }
    applyOptions();
    if (!impl_->translator.sensorSeen() && !detail::WebMotion::seen()) {
        // The previous frame's real step: this frame's clock is read after the platform poll.
        Input::setAccelerometer(impl_->tilt.update(Time::unscaledDeltaTime(),
                                                   Input::keyHeld(KeyboardTilt::leftKey()),
                                                   Input::keyHeld(KeyboardTilt::rightKey())));
    }
}

void Window::applyOptions() {
    if (impl_->optionsSeen == WindowOptions::revision()) return;
    impl_->optionsSeen = WindowOptions::revision();
    if (WindowOptions::fullscreen() != fullscreen_) setFullscreen(WindowOptions::fullscreen());
    if (WindowOptions::vsync() != impl_->vsync) {
        impl_->vsync = WindowOptions::vsync();
        if (SDL_GL_SetSwapInterval(impl_->vsync ? 1 : 0) != 0)
            Log::write(std::string("window: vsync switch failed (") + SDL_GetError() + ")");
    }
}

bool Window::vsync() const { return impl_->vsync; }

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::setSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    refreshSizes();
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::write(std::string("window: fullscreen switch failed (") + SDL_GetError() + ")");
        return;
    }
    fullscreen_ = on;
    WindowOptions::setFullscreen(on);
    impl_->optionsSeen = WindowOptions::revision();
    refreshSizes();
}

// SDL's offscreen driver draws into a pbuffer whose swap never waits for the GPU: nothing
// paces the frames, and the software renderer keeps every frame's streamed buffers alive until
// it catches up, about 2 MB a frame. Waiting for the frame there is what a real swap does.
void Window::present() {
    SDL_GL_SwapWindow(impl_->window);
    if (impl_->unpacedSwap) glFinish();
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->surface->context); }

std::shared_ptr<void> Window::keepContext() const { return impl_->surface; }

std::string Window::glVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v ? v : "";
}

#ifdef __EMSCRIPTEN__
// The browser names its WebGL's real renderer only through the debug extension; a page without it
// is taken for a GPU.
bool Window::drawsInstancesApart() const {
    return EM_ASM_INT({
               const gl = GL.currentContext && GL.currentContext.GLctx;
               const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
               const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
               return new RegExp("SwiftShader|llvmpipe|softpipe|Software", "i").test(name) ? 1 : 0;
           }) != 0;
}
#else
bool Window::drawsInstancesApart() const { return false; }
#endif

}  // namespace engine
