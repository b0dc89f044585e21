#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// Holder of the class-wide flags that describe the running level. The flags keep their values
/// across scene loads; the level scene's Constants clears them all when the scene starts, so a
/// finished level's LevelOver and starttime never leak into the next attempt.
class Constants final : public engine::Component {
public:
    static void describe(engine::Fields<Constants>& fields);

    static bool gameOver;            // reserved
    static bool LevelOver;           // the level has ended: the fuel gauge stops counting
    static bool collectAllCoins;     // reserved
    static bool CompleteBeforeTime;  // reserved
    static bool vehicleparked;       // reserved
    static bool starttime;           // a control scheme was picked: the level's clock may run
    static bool tiltcontrol;         // tilt steering chosen
    static bool steercontrol;        // steering-wheel control chosen

private:
    void onStart() override;
};
