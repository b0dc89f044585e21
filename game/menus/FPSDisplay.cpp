#include "game/menus/FPSDisplay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void FPSDisplay::describe(engine::Fields<FPSDisplay>& fields) { fields.field("fpsText", &FPSDisplay::fpsText); }

std::string FPSDisplay::format(float seconds) {
    const float msec = seconds * 1000.0f;
    char buffer[64];
    if (seconds <= 0.0f) {
        // A frozen game from the first frame on: no frame time yet, an unbounded rate.
        std::snprintf(buffer, sizeof buffer, "%.1f ms (inf fps)", static_cast<double>(msec));
    } else {
        // The rate rounds half away from zero, as the readout's format does.
        const double fps = std::round(1.0 / static_cast<double>(seconds));
        std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", static_cast<double>(msec), fps);
    }
    return buffer;
}

void FPSDisplay::onUpdate() {
    deltaTime_ += (engine::Time::deltaTime() - deltaTime_) * 0.1f;
    if (fpsText) fpsText->setText(format(deltaTime_));
}

ENGINE_REGISTER_COMPONENT(FPSDisplay);
