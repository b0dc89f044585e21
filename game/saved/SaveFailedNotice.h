#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// Keeps saving going and tells the player when it stops and when it works again: every frame
/// it lets the store retry writes that failed (a full disk, a file another program locked), and
/// shows a line across the top of the screen for a few seconds, once when progress stops
/// reaching the disk and once when it is saved again. Lives on a persistent object the
/// executable makes at start-up, so it covers every scene.
class SaveFailedNotice final : public engine::Component {
public:
    static void describe(engine::Fields<SaveFailedNotice>& fields);

    /// Seconds of real time a line stays up.
    float showSeconds = 8.0f;

    /// The lines shown.
    static constexpr const char* kStoppedLine =
        "Progress cannot be saved right now: it is kept and saved as soon as the save folder can be written.";
    static constexpr const char* kResumedLine = "Progress is being saved again.";

    /// True while a line is on screen.
    [[nodiscard]] bool showing() const;
    /// The line on screen (or last shown); null before any.
    [[nodiscard]] const char* line() const { return line_; }

private:
    void onUpdate() override;
    double shownUntil_ = -1.0;
    const char* line_ = nullptr;
};
