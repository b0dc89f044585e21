#include "app/RunLoop.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace app {

// Without a window and without a bound a headless run plays ten seconds.
RunLoop::RunLoop(engine::Engine& engine, const Options& o)
    : engine_(engine),
      options_(o),
      seconds_(o.seconds ? *o.seconds : (o.headless && !o.frames ? 10.0 : 0.0)),
      last_(std::chrono::steady_clock::now()) {}

bool RunLoop::step() {
    if (engine_.quitRequested()) return false;
    if (options_.frames && frame_ >= *options_.frames) return false;
    if (seconds_ > 0.0 && engine::Time::unscaledTime() >= seconds_ - 1e-6) return false;
    // Headless runs use the fixed step so that they repeat exactly and run as fast as the
    // machine allows; a window runs on the real frame time.
    float dt = engine::Time::kFixedDeltaTime;
    if (!options_.headless) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
    }
    engine_.frame(dt);
    ++frame_;
    return true;
}

int RunLoop::status() const { return engine_.quitRequested().value_or(0); }

int runLoop(engine::Engine& engine, const Options& o) {
    RunLoop loop(engine, o);
    while (loop.step()) {}
    return loop.status();
}

}  // namespace app
