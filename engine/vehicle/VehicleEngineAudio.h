#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

/// The switch of a vehicle's engine sound: while this component is on the vehicle's object and
/// disabled, the VehicleController there keeps its engine silent (gear, collision and skid
/// sounds go on). A vehicle without one has its engine sound on.
class VehicleEngineAudio final : public Component {
public:
    static void describe(Fields<VehicleEngineAudio>& f);

protected:
    void onDisable() override;
};

}  // namespace engine
