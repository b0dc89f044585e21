#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

/// True when `collider` is the player's bus: its own object is tagged "Player", or it is a solid
/// part of the body whose object is (a bus's shell sits on a child of the tagged root). The bus's
/// own trigger zones on its children do not count, so one touch of the bus is one entry.
[[nodiscard]] inline bool isPlayerCollider(const engine::Collider& collider) {
    if (collider.gameObject().compareTag("Player")) return true;
    if (collider.isTrigger()) return false;
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return body && body->gameObject().compareTag("Player");
}
