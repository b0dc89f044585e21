#include "engine/physics/ZoneSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void ZoneSwitch::describe(Fields<ZoneSwitch>& f) {
    f.field("tag", &ZoneSwitch::tag)
        .field("target", &ZoneSwitch::target)
        .field("activeInside", &ZoneSwitch::activeInside)
        .field("restoreOnExit", &ZoneSwitch::restoreOnExit);
}

bool ZoneSwitch::matches(const Collider& other) const {
    if (other.gameObject().compareTag(tag)) return true;
    const Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject().compareTag(tag);
}

void ZoneSwitch::setTarget(bool active) const {
    if (target && !target->destroyed()) target->setActive(active);
}

void ZoneSwitch::onTriggerEnter(Collider& other) {
    if (!matches(other)) return;
    if (inside_++ == 0) setTarget(activeInside);
}

void ZoneSwitch::onTriggerExit(Collider& other) {
    // An exit is matched by tag as the entry was; a tag changed in between still counts out,
    // because the count never goes below zero.
    if (!matches(other) || inside_ == 0) return;
    if (--inside_ == 0 && restoreOnExit) setTarget(!activeInside);
}

void ZoneSwitch::onDisable() {
    // A zone switched off or destroyed while occupied hears no exit: put the target back now.
    if (inside_ > 0 && restoreOnExit) setTarget(!activeInside);
    inside_ = 0;
}

}  // namespace engine
