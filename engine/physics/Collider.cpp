/*
 * Keeps the physics world informed about a collider: enabling registers it, disabling removes it,
 * and each setter stores its value before reporting the change.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Climbs from the collider's own object through its parents; a disabled Rigidbody is passed over
// and the search goes on.
Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* rb =
                o->findComponent<Rigidbody>([](const Rigidbody& r) { return r.isActiveAndEnabled(); }))
            return rb;
    return nullptr;
}

void Collider::setTrigger(bool on) {
    isTrigger_ = on;
    shapeChanged();
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::setLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
    shapeChanged();
}

void Collider::setMask(std::uint32_t mask) {
    mask_ = static_cast<int>(mask);
    shapeChanged();
}

void Collider::onEnable() { PhysicsWorld::instance().add(*this); }

void Collider::onDisable() {
    // instance() needs a current engine, so nothing is unregistered once the engine is gone.
    if (rec_ && Engine::exists()) PhysicsWorld::instance().remove(*this);
}

void Collider::shapeChanged() {
    if (rec_) PhysicsWorld::instance().changed(*this);
}

}  // namespace engine
