#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

/// A pause flag for the Rigidbody on the same object: while paused the body is held still
/// (every axis frozen, its speed dropped); unpausing gives back the constraints it had.
class RigidbodyPause final : public Component {
public:
    static void describe(Fields<RigidbodyPause>& f);

    [[nodiscard]] bool paused() const { return isPaused; }
    void setPaused(bool on);

    bool isPaused = false;  ///< designer-set: start paused

protected:
    void onEnable() override;
    void onFixedUpdate() override;

private:
    void apply();
    bool applied_ = false;
    RigidbodyConstraints before_ = RigidbodyConstraints::None;
};

}  // namespace engine
