/*
 * Holds the process-wide quality choice in two file-local variables, which the setters bring into
 * range before storing so the getters need no checks.
 */
#include "engine/render/Quality.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

int selected = 3;
float scale = 1.0f;

}  // namespace

const std::vector<QualityPreset>& Quality::presets() {
    static const std::vector<QualityPreset> list = {
        {"Very Low", false, 0, 0, 200, 0},     {"Low", false, 0, 0, 300, 0},
        {"Medium", false, 0, 0, 450, 0},       {"High", false, 0, 0, 600, 0},
        {"Very High", true, 2048, 70, 800, 0}, {"Ultra", true, 4096, 120, 1000, 4},
    };
    return list;
}

void Quality::set(int level) {
    // Taken from the list's size, so set(9) stores 5 and set(-2) stores 0.
    const int last = static_cast<int>(presets().size()) - 1;
    const int clamped = std::clamp(level, 0, last);
    if (clamped != level)
        Log::write("quality level " + std::to_string(level) + " does not exist; using " +
                   std::to_string(clamped));
    selected = clamped;
}

int Quality::level() { return selected; }
const QualityPreset& Quality::current() { return presets()[static_cast<size_t>(selected)]; }

// NaN would pass through std::clamp unchanged, so any non-finite value becomes full size, even
// negative infinity; 0.1 becomes 0.25.
void Quality::setRenderScale(float s) { scale = std::isfinite(s) ? std::clamp(s, 0.25f, 1.0f) : 1.0f; }
float Quality::renderScale() { return scale; }

}  // namespace engine
