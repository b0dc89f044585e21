/*
 * Casts two forward rays each frame, one to announce the signal ahead and one to judge the
 * crossing. Each has a flag that limits its message to one per stop line approach. Both share
 * `hit`, so stopLine() refers to the latest cast, and approach() must run first because crossing()
 * reads its flag.
 */
#include "game/traffic/checkSignalForPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

// A lamp counts by its own flag, whatever its parents show.
bool lampShown(const engine::GameObject* line, int lamp) {
    // The stop line is a sibling of the lamps, so they are looked up through its parent. A missing
    // parent or lamp counts as not shown.
    const engine::GameObject* arm = line->parent();
    const engine::GameObject* o = arm ? arm->child(lamp) : nullptr;
    return o && o->activeSelf();
}

constexpr int kRedLamp = 0;
constexpr int kYellowLamp = 1;

}  // namespace

void checkSignalForPlayer::describe(engine::Fields<checkSignalForPlayer>& fields) {
    fields.field("distance", &checkSignalForPlayer::distance)
        .field("distance1", &checkSignalForPlayer::distance1)
        .field("detctSignal", &checkSignalForPlayer::detctSignal)
        .field("detctSignal1", &checkSignalForPlayer::detctSignal1);
}

std::optional<engine::RaycastHit> checkSignalForPlayer::cast(float length) const {
    return engine::Physics::raycast(transform().position(), transform().forward(), length);
}

engine::GameObject* checkSignalForPlayer::stopLine() const {
    engine::GameObject* o = hit ? &hit->collider->gameObject() : nullptr;
    return o && o->compareTag("sigstop") ? o : nullptr;
}

void checkSignalForPlayer::onUpdate() {
    approach();
    crossing();
}

void checkSignalForPlayer::approach() {
    hit = cast(distance);
    if (!hit) {
        engine::log("chalta reh");
        detctSignal = false;
        return;
    }
    engine::GameObject* line = stopLine();
    // Hitting another object leaves the flag as it is; only a ray that hits nothing clears it.
    if (!line || detctSignal) return;
    detctSignal = true;
    engine::log("stop now");
    if (lampShown(line, kRedLamp))
        engine::log("ruk jao");
    else if (lampShown(line, kYellowLamp))
        engine::log("ready to go");
    else
        engine::log("gooooooooo");
}

void checkSignalForPlayer::crossing() {
    hit = cast(distance1);
    if (!hit) {
        // Rearmed only once approach() has cleared its own flag, so a gap in this ray alone cannot
        // cause a second verdict.
        if (!detctSignal) {
            engine::log("chalta reh");
            detctSignal1 = false;
        }
        return;
    }
    engine::GameObject* line = stopLine();
    if (!line || detctSignal1) return;
    detctSignal1 = true;
    // Yellow counts like green here: only a shown red lamp gives "gameover".
    engine::log(lampShown(line, kRedLamp) ? "gameover" : "gameover not");
}
