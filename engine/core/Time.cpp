/*
 * Holds one process-wide clock whose steps, times and frame count move only in beginFrame() and
 * reset(), so they stay the same throughout a frame.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct Clock {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
    bool suspended = false;
};
Clock& clock() {
    static Clock c;
    return c;
}
}  // namespace

float Time::timeScale() { return clock().timeScale; }
void Time::setTimeScale(float scale) { clock().timeScale = std::max(0.0f, scale); }
bool Time::suspended() { return clock().suspended; }
void Time::setSuspended(bool suspended) { clock().suspended = suspended; }
float Time::deltaTime() { return clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
double Time::time() { return clock().time; }
double Time::unscaledTime() { return clock().unscaledTime; }
std::int64_t Time::frameCount() { return clock().frameCount; }

void Time::beginFrame(float realSeconds) {
    Clock& c = clock();
    // Capped before scaling: a 2 s stall at time scale 2 gives a real step of 1/3 s and a game
    // step of 2/3 s. Negative input counts as 0, so neither time runs back.
    c.unscaledDeltaTime = std::clamp(realSeconds, 0.0f, kMaxDeltaTime);
    c.deltaTime = c.suspended ? 0.0f : c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    ++c.frameCount;
}

void Time::reset() { clock() = Clock{}; }

}  // namespace engine
