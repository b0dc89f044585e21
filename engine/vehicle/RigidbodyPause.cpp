#include "engine/vehicle/RigidbodyPause.h"

#include "engine/core/GameObject.h"

namespace engine {

void RigidbodyPause::describe(Fields<RigidbodyPause>& f) { f.field("isPaused", &RigidbodyPause::isPaused); }

void RigidbodyPause::setPaused(bool on) {
    isPaused = on;
    apply();
}

void RigidbodyPause::onEnable() { apply(); }

// The flag is a plain field too: a change made by setting it is picked up on the next step.
void RigidbodyPause::onFixedUpdate() {
    apply();
    if (isPaused)
        if (auto* rb = getComponent<Rigidbody>(); rb && !rb->isKinematic()) {
            rb->setVelocity({});
            rb->setAngularVelocity({});
        }
}

void RigidbodyPause::apply() {
    auto* rb = getComponent<Rigidbody>();
    if (!rb || isPaused == applied_) return;
    if (isPaused) {
        before_ = rb->constraints();
        rb->setConstraints(RigidbodyConstraints::FreezeAll);
    } else {
        rb->setConstraints(before_);
    }
    applied_ = isPaused;
}

}  // namespace engine
