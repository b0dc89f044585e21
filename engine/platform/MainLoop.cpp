#include "engine/platform/MainLoop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

bool pending = false;

struct Frames {
    MainLoop::Step step;
    MainLoop::Done done;
    bool stepped = false;  // the page hears of the first frame once
};

// The page's animation-frame callback. The loop is cancelled before `done`, which may start
// nothing further; the frames' state goes with it.
void onAnimationFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    const bool more = frames->step();
    if (!frames->stepped) {
        frames->stepped = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (more) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<Frames> owned(frames);
    owned->done();
    pending = false;
}

}  // namespace

void MainLoop::run(Step step, Done done) {
    auto* frames = new Frames{std::move(step), std::move(done)};
    pending = true;
    // 0 fps: the browser's own animation frame; false: return to the caller (main) now.
    emscripten_set_main_loop_arg(onAnimationFrame, frames, 0, false);
}

bool MainLoop::framesPending() { return pending; }

void MainLoop::ended(int status) {
    EM_ASM(
        {
            if (Module.onGameEnded) Module.onGameEnded($0);
        },
        status);
}
#else
void MainLoop::run(Step step, Done done) {
    while (step()) {}
    done();
}

bool MainLoop::framesPending() { return false; }

void MainLoop::ended(int) {}
#endif

}  // namespace engine
