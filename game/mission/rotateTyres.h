#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// Spins a wheel about its own x axis by a fixed angle every frame, paused game or not.
class rotateTyres final : public engine::Component {
public:
    static void describe(engine::Fields<rotateTyres>& fields);

    float speed = 50.0f;  // degrees per frame

private:
    void onUpdate() override;
};
