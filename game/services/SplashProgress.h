#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

/// The start-up scene's progress bar: fills as the ads manager's hand-over to the main menu
/// comes nearer, and says what the game waits for ("Waiting for a connection..." while the
/// no-internet dialog holds it).
class SplashProgress final : public engine::Component {
public:
    static void describe(engine::Fields<SplashProgress>& fields);

    engine::ui::Image* bar = nullptr;          ///< designer-set: a horizontally filled image
    engine::ui::Text* progressText = nullptr;  ///< designer-set: "Loading... 42%"

private:
    void onUpdate() override;

    int shownPercent_ = -1;  // the text is set only when the number changes
};
