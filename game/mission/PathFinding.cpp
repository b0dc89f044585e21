/*
 * Registers the component started last and lets callers place its object and send its agent off; a
 * null argument skips its part.
 */
#include "game/mission/PathFinding.h"

#include "engine/core/GameObject.h"
#include "engine/motion/NavAgent.h"

PathFinding* PathFinding::instance = nullptr;

void PathFinding::describe(engine::Fields<PathFinding>& /*fields*/) {}

void PathFinding::onStart() { instance = this; }

void PathFinding::onDestroy() {
    // Only its own registration is cleared, so destroying an older component leaves a newer one in
    // place.
    if (instance == this) instance = nullptr;
}

void PathFinding::SetPathTarget(engine::GameObject* target, engine::GameObject* pos) {
    if (pos) transform().setPosition(pos->transform().position());
    auto* agent = getComponent<engine::NavAgent>();
    if (agent && target) agent->setDestination(target->transform().position());
}
