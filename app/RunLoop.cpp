#include "app/RunLoop.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Headless runs use the fixed step so that they repeat exactly and run as fast as the machine
// allows; a window runs on the real frame time.
float frameSeconds(bool headless, Clock::time_point& last) {
    if (headless) return engine::Time::kFixedDeltaTime;
    Clock::time_point now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    return dt;
}

}  // namespace

int runLoop(engine::Engine& engine, const Options& o) {
    Clock::time_point last = Clock::now();
    // Without a window and without a bound a headless run plays ten seconds.
    const double seconds = o.seconds ? *o.seconds : (o.headless && !o.frames ? 10.0 : 0.0);
    for (long long frame = 0;; ++frame) {
        if (engine.quitRequested()) break;
        if (o.frames && frame >= *o.frames) break;
        if (seconds > 0.0 && engine::Time::unscaledTime() >= seconds - 1e-6) break;
        engine.frame(frameSeconds(o.headless, last));
    }
    return engine.quitRequested().value_or(0);
}

}  // namespace app
