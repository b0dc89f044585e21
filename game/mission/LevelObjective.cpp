/*
 * Writes the level's objective into the dialog text whenever the component is enabled, or logs its
 * object's name if no text was assigned.
 */
#include "game/mission/LevelObjective.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

void LevelObjective::describe(engine::Fields<LevelObjective>& fields) {
    fields.field("line", &LevelObjective::line).field("target", &LevelObjective::target);
}

void LevelObjective::onEnable() {
    if (!target) {
        engine::log(gameObject().name() + ": no objective text to show the level's line on");
        return;
    }
    target->setText(line);
}
