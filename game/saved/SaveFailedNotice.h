#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// Tells the player, once per run, when progress cannot be saved (the save folder is read-only
/// or full): a line across the top of the screen for a few seconds. Lives on a persistent
/// object the executable makes at start-up, so it covers every scene.
class SaveFailedNotice final : public engine::Component {
public:
    static void describe(engine::Fields<SaveFailedNotice>& fields);

    /// Seconds of real time the line stays up.
    float showSeconds = 8.0f;

    /// True while the line is on screen.
    [[nodiscard]] bool showing() const;

private:
    void onUpdate() override;
    double shownUntil_ = -1.0;
};
