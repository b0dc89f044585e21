#include "game/menus/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/saved/PrefKeys.h"

bool FPSDisplay::forceShown = false;

namespace {

// Frame times outside this range are no frame the readout can describe (seconds).
constexpr float kShortestFrame = 1e-4f;
constexpr float kLongestFrame = 10.0f;
constexpr float kSmoothing = 0.1f;

// The readouts alive now (a level has one).
std::vector<FPSDisplay*>& live() {
    static std::vector<FPSDisplay*> all;
    return all;
}

}  // namespace

void FPSDisplay::describe(engine::Fields<FPSDisplay>& fields) {
    fields.field("fpsText", &FPSDisplay::fpsText);
}

std::string_view FPSDisplay::format(float seconds, std::array<char, 32>& out) {
    if (!std::isfinite(seconds) || seconds < kShortestFrame) return {};
    seconds = std::fmin(seconds, kLongestFrame);
    // The rate rounds half away from zero, as the readout's format does.
    const double fps = std::round(1.0 / static_cast<double>(seconds));
    const int n = std::snprintf(out.data(), out.size(), "%.1f ms (%.0f fps)",
                                static_cast<double>(seconds) * 1000.0, fps);
    return n > 0 ? std::string_view(out.data(), static_cast<size_t>(n)) : std::string_view{};
}

void FPSDisplay::onStart() {
    live().push_back(this);
    applySetting();
}

void FPSDisplay::onDestroy() { std::erase(live(), this); }

void FPSDisplay::applySetting() {
    const bool on = forceShown || PrefKeys::showfps.get() == 1;
    if (fpsText) fpsText->gameObject().setActive(on);
    setEnabled(on);
}

void FPSDisplay::refreshAll() {
    for (FPSDisplay* d : live()) d->applySetting();
}

void FPSDisplay::onUpdate() {
    if (!fpsText) return;
    // Real time: the game's own clock stands still while paused and runs fast under fast-forward.
    const float frame = engine::Time::unscaledDeltaTime();
    if (!std::isfinite(frame) || frame <= 0.0f) return;
    deltaTime_ = deltaTime_ > 0.0f ? deltaTime_ + (frame - deltaTime_) * kSmoothing : frame;
    sinceRefresh_ += frame;
    if (sinceRefresh_ < kRefreshSeconds && !fpsText->text().empty()) return;
    sinceRefresh_ = 0.0f;
    const std::string_view text = format(deltaTime_, buffer_);
    if (text != fpsText->text()) {
        fpsText->assignText(text);
        fpsText->setTranslated(false);  // figures and units, the same in every language
    }
}
