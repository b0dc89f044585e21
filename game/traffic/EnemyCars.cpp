/*
 * Counts down the bus's trigger entries and shows the fire when none are left.
 */
#include "game/traffic/EnemyCars.h"

#include "engine/core/GameObject.h"
#include "game/traffic/PlayerCheck.h"

void EnemyCars::describe(engine::Fields<EnemyCars>& fields) {
    fields.field("EnemyHealth", &EnemyCars::EnemyHealth);
}

void EnemyCars::onTriggerEnter(engine::Collider& other) {
    if (!isPlayerCollider(other)) return;
    --EnemyHealth;
    // Starting at 5, four entries return here and the fifth lights the fire.
    if (EnemyHealth > 0) return;
    if (engine::GameObject* fire = gameObject().findChild("Fire")) fire->setActive(true);
}
