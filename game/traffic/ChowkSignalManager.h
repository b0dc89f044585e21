#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"

/// The traffic lights of one signalled intersection. The manager's children are the arms in
/// order (three or four); each arm's children 0, 1 and 2 are its red, yellow and green lamps, lit
/// while shown. From the scene start the arms get green one after another, each green followed
/// by a yellow shared with the arm whose green comes next, for ever, in game time.
class ChowkSignalManager final : public engine::Component {
public:
    static void describe(engine::Fields<ChowkSignalManager>& fields);

    /// 3: a three-arm intersection; any other value: four arms. Read when a cycle starts.
    int signalChowkType = 3;
    /// Seconds of green of arms 0 and 2.
    float greenLightDelay = 0.0f;
    /// Seconds of every yellow phase.
    float YellowLightDelay = 0.0f;
    /// Seconds of green of arms 1 and 3.
    float RedLightDelay = 0.0f;

    /// The lamp an arm shows in a phase: children 0, 1, 2 of the arm.
    enum Lamp : int { R = 0, Y = 1, G = 2 };

private:
    void onStart() override;
    /// One cycle of the phases; ends by starting the next cycle.
    engine::Sequence StartSignal();
    /// Lights exactly one lamp of each of the first `arms` arms.
    void showPhase(const Lamp* lamps, int arms);
};
