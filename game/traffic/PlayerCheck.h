#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

/// True when `collider` belongs to the player's bus: its own object is tagged "Player", or the
/// object of the body it moves with is (a bus's shell collider sits on a child of the tagged root).
[[nodiscard]] inline bool isPlayerCollider(const engine::Collider& collider) {
    if (collider.gameObject().compareTag("Player")) return true;
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return body && body->gameObject().compareTag("Player");
}
