#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"

/// The blinking marker of a parking bay: of the first three children of its object, one at a
/// time is hidden, in a cycle of four 0.5 s phases (hide 0, 1, 2, 1), as long as it is active.
class ParkingAnimScript final : public engine::Component {
public:
    static void describe(engine::Fields<ParkingAnimScript>& fields);

    /// Game seconds of each phase.
    static constexpr float kPhaseSeconds = 0.5f;

private:
    void onStart() override;
    engine::Sequence blink();
    void hideOnly(int part);
};
