/*
 * Polls the ads manager's load progress each frame and mirrors it in the bar and the text.
 */
#include "game/services/SplashProgress.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManager.h"

void SplashProgress::describe(engine::Fields<SplashProgress>& f) {
    f.field("bar", &SplashProgress::bar).field("progressText", &SplashProgress::progressText);
}

void SplashProgress::onUpdate() {
    const std::optional<float> progress = AdsManager::instance()->sceneLoadProgress();
    const float p = progress.value_or(0.0f);
    if (bar) bar->setFillAmount(p);
    // 0.427 gives 42. Without progress the value is -2, which differs from the initial -1, so the
    // waiting text is also set on the first frame.
    const int percent = progress ? static_cast<int>(std::floor(p * 100.0f)) : -2;
    if (!progressText || percent == shownPercent_) return;
    shownPercent_ = percent;
    if (progress)
        progressText->setFormatted("Loading... {0}%", {std::to_string(percent)});
    else
        progressText->setText("Waiting for a connection...");
}
