#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// Walks its character toward the level's last parking bay (its third child), 0.06 m per step,
/// a step every 0.01 s of game time (at most one a frame), while a last bay is set.
class PassengerDropMovement final : public engine::Component {
public:
    static void describe(engine::Fields<PassengerDropMovement>& fields);

    /// Metres moved per step.
    static constexpr float kStep = 0.06f;

private:
    void onStart() override;
    engine::Sequence walkToBay();
};
