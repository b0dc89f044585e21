#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

class Collider;
class GameObject;

/// Shows or hides a scene object while a body of a chosen tag is inside this object's trigger:
/// a turn-round hint where the road ends, a "stop here" line on the approach to a stop. The tag
/// is matched on the entering collider's object or on the object of the body it belongs to, so
/// a vehicle made of several colliders counts as one; the first of them in switches `target`
/// to `activeInside`, and with `restoreOnExit` the last one out (or this zone going away while
/// occupied) switches it back.
class ZoneSwitch final : public Component {
public:
    static void describe(Fields<ZoneSwitch>& f);

    std::string tag = "Player";    ///< who switches it
    GameObject* target = nullptr;  ///< what is switched; nothing happens without one
    bool activeInside = true;      ///< the target's state once the body is in
    bool restoreOnExit = false;    ///< the opposite state when it has left

    /// Colliders of matching bodies inside now.
    [[nodiscard]] int inside() const { return inside_; }

private:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override;

    [[nodiscard]] bool matches(const Collider& other) const;
    void setTarget(bool active) const;

    int inside_ = 0;
};

}  // namespace engine
