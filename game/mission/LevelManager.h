#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

/// Sets up the career level (or the free ride) of the level scene: reads the chosen level in its
/// wake-up step, then switches that level's container on (child LevelNumber-1 of its object),
/// shows the cash and opens the objective dialog, titled with the level.
class LevelManager final : public engine::Component {
public:
    static void describe(engine::Fields<LevelManager>& fields);

    /// The number of career levels; "levelno" outside 1..kCareerLevels plays level 1.
    static constexpr int kCareerLevels = 10;

    static int LevelNumber;                  // the career level in play, 1-based
    static int passenger;                    // roadside passengers needed for the last bay
    static engine::GameObject* lastparking;  // the level's last parking bay; nothing sets it
    static int TotalsParking;                // completed stops that finish a career level

    engine::GameObject* objectivedialoge = nullptr;  // child 0 / child 1 carries the objective line
    engine::ui::Text* cashtext = nullptr;
    bool Testing = false;  // developer override of the level number
    int testLevelNum = 1;

    /// The objective dialog's title: "Level 3" in the career, "Free ride" in the free ride.
    [[nodiscard]] static std::string title();

private:
    void onAwake() override;
    void onStart() override;
    [[nodiscard]] int levelLimit() const;
    /// The text on child `index` of the objective dialog's first child (0 the title, 1 the line).
    [[nodiscard]] engine::ui::Text* objectiveText(int index) const;
    void showTitle() const;
};
