#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// Spins a coin about its own z axis every frame, scaled by the game's time scale: it stands
/// still while the game is paused and turns faster under fast-forward.
class RotateCoin final : public engine::Component {
public:
    static void describe(engine::Fields<RotateCoin>& fields);

    float rotationvalue = 0.0f;  // degrees per frame at time scale 1

private:
    void onUpdate() override;
};
