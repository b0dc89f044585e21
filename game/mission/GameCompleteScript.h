#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}
class SoundManager;

/// The one place a level ends, won or lost, and only once: the first ending wins. Shows the
/// dialog, freezes the game, silences the level, pays and advances the career on a win.
class GameCompleteScript final : public engine::Component {
public:
    static void describe(engine::Fields<GameCompleteScript>& fields);

    /// Cash paid for a completed career level.
    static constexpr int kLevelReward = 11000;

    /// Raised once a level has ended, its complete or fail dialog just shown: whatever else
    /// the level had open closes, so that dialog is the only one.
    static engine::Signal<> levelEnded;

    /// Ends the level as won: +11000 cash, next level unlocked, review asked on odd levels.
    void LevelComplete();
    /// Ends the level as lost (the caller has written the reason line).
    void LevelFail();
    /// Ends the level as lost, like LevelFail, with its own log line.
    void TimeUp();

    engine::GameObject* LevelCompDialog = nullptr;
    engine::GameObject* LevelFailDialog = nullptr;
    bool done = false;
    SoundManager* sound = nullptr;
    engine::ui::Text* TotalCash = nullptr;
    engine::ui::Text* rewardText = nullptr;  // the complete dialog's line: what this level paid, and why
    engine::ui::Text* cashtext = nullptr;    // the HUD's cash line, brought up to the paid total

    /// The complete dialog's reward line for a level whose roadside passengers paid `fares`
    /// cash between them: the reward with its sources, then the caption of the total below it.
    [[nodiscard]] static std::string rewardLine(int fares);

private:
    void onStart() override;
    void fail(const char* line);
    void showReward();
};
