/*
 * Each update steps the object toward the tagged door, then casts a ray from the new position. A
 * hit on the player's collider leads to the payment, which also raises the count that checkparking
 * compares with its target.
 */
#include "game/mission/characterMovement.h"

#include <string>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/mission/checkparking.h"
#include "game/saved/PrefKeys.h"
#include "game/traffic/PlayerCheck.h"

void characterMovement::describe(engine::Fields<characterMovement>& fields) {
    fields.field("temp", &characterMovement::temp)
        .field("dollar", &characterMovement::dollar)
        .field("cashtext", &characterMovement::cashtext);
}

void characterMovement::onUpdate() {
    temp = engine::GameObject::findWithTag("door");
    if (!temp) return;
    if (auto* clips = getComponent<engine::ClipAnimation>()) (void)clips->play("Move_Walk225");
    transform().setPosition(engine::moveTowards(transform().position(), temp->transform().position(), kStep));
    const engine::Vec3 eye = transform().position() + engine::Vec3{0.0f, kProbeHeight, 0.0f};
    hit = engine::Physics::raycast(eye, transform().forward(), kProbeLength);
    if (hit && isPlayerCollider(*hit->collider)) pay();
}

void characterMovement::pay() {
    gameObject().setActive(false);
    checkparking::passengerloadcount += 1;
    // A clip still playing runs on, so a second payment during it adds cash without restarting the
    // effect.
    if (auto* clips = dollar ? dollar->getComponent<engine::ClipAnimation>() : nullptr)
        if (!clips->isPlaying()) (void)clips->play();
    PrefKeys::cash.add(kFare);
    // Read back from the store, so the label shows the sum as saved, including the 32-bit limit.
    if (cashtext) cashtext->setText(std::to_string(PrefKeys::cash.get()));
}
