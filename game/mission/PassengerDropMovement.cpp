/*
 * Moves its object in small steps toward the third child of LevelManager::lastparking, in a single
 * endless sequence. The bay is looked up again on each step, so a change of bay is followed at
 * once.
 */
#include "game/mission/PassengerDropMovement.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/GameObject.h"
#include "game/mission/LevelManager.h"

void PassengerDropMovement::describe(engine::Fields<PassengerDropMovement>& /*fields*/) {}

void PassengerDropMovement::onStart() { startSequence(walkToBay()); }

engine::Sequence PassengerDropMovement::walkToBay() {
    for (;;) {
        co_await engine::waitSeconds(0.01f);
        engine::GameObject* bay = LevelManager::lastparking;
        engine::GameObject* spot = bay ? bay->child(2) : nullptr;
        // The wait stands at the top of the loop, so continue still passes through it: without a
        // spot the sequence idles instead of spinning.
        if (!spot) continue;
        const engine::Vec3 goal = spot->transform().position();
        transform().lookAt(goal);
        if (auto* clips = getComponent<engine::ClipAnimation>()) (void)clips->play("Move_Walk225");
        transform().setPosition(engine::moveTowards(transform().position(), goal, kStep));
    }
}
