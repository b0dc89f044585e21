/*
 * Polls the preference store each frame: pending writes are retried first, then a waiting notice
 * picks the line and sets a deadline in unscaled time. The label is drawn again each frame until
 * that deadline passes.
 */
#include "game/saved/SaveFailedNotice.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Gui.h"

void SaveFailedNotice::describe(engine::Fields<SaveFailedNotice>& f) {
    f.field("showSeconds", &SaveFailedNotice::showSeconds);
}

bool SaveFailedNotice::showing() const { return engine::Time::unscaledTime() < shownUntil_; }

void SaveFailedNotice::onUpdate() {
    // A disk can fill (and be freed) during play, not only at start-up: ask every frame.
    engine::Prefs::retryPending();
    const engine::SaveNotice notice = engine::Prefs::takeSaveNotice();
    if (notice != engine::SaveNotice::None) {
        line_ = notice == engine::SaveNotice::Stopped ? kStoppedLine : kResumedLine;
        // A newer notice replaces the line and restarts the full time: taken at 100 s with
        // showSeconds at 8, it stays until 108 s.
        shownUntil_ = engine::Time::unscaledTime() + showSeconds;
    }
    if (!showing()) return;
    const engine::Vec2 screen = engine::Input::screenSize();
    engine::ui::LabelStyle style;
    style.fontSize = 22.0f;
    style.color = {1.0f, 0.85f, 0.2f, 1.0f};
    style.alignment = engine::ui::Text::Alignment::MiddleCenter;
    engine::ui::Gui::label({0.0f, 8.0f, screen.x, 40.0f}, line_, style);
}
