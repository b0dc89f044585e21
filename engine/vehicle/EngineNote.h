#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

class AudioSource;

/// The engine note of a vehicle that has no engine model of its own (traffic, parked cars):
/// the looping AudioSource on the same object is pitched and made louder by how fast the
/// object moves, so that a car waiting at a light idles and one driving off revs. Each car's
/// loop starts at its own place in the clip, so that cars that start together do not sound as
/// one louder tone.
class EngineNote final : public Component {
public:
    static void describe(Fields<EngineNote>& fields);

    float idlePitch = 0.8f;   ///< pitch at a standstill, 0..3
    float topPitch = 1.6f;    ///< pitch at topSpeed and above, 0..3
    float topSpeed = 14.0f;   ///< m/s
    float idleVolume = 0.5f;  ///< share of the source's volume at a standstill, 0..1 (1 at topSpeed)

private:
    void onStart() override;
    void onUpdate() override;

    AudioSource* source_ = nullptr;
    float fullVolume_ = 1.0f;  // the source's volume as the scene set it
    float speed_ = 0.0f;       // m/s, smoothed
    float heard_ = -1.0f;      // the share of topSpeed last given to the source; -1 before the first
    Vec3 last_;
};

}  // namespace engine
