#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::ui {
class Text;
}

/// A career level's own objective line. It sits on the level's container, which the level
/// manager switches on when the scene starts; from then on the objective dialog shows `line`.
class LevelObjective final : public engine::Component {
public:
    static void describe(engine::Fields<LevelObjective>& fields);

    std::string line;                    // designer-set: the objective, one sentence
    engine::ui::Text* target = nullptr;  // designer-set: the dialog's objective text

private:
    void onEnable() override;
};
