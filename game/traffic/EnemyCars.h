#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {
class Collider;
}

/// A vehicle that catches fire once the player's bus has entered its trigger zone often enough:
/// its child "Fire" (hidden at first) is shown from the entry that takes the health to 0 on.
class EnemyCars final : public engine::Component {
public:
    static void describe(engine::Fields<EnemyCars>& fields);

    int EnemyHealth = 5;  // entries of the bus left before the fire shows

private:
    void onTriggerEnter(engine::Collider& other) override;
};
