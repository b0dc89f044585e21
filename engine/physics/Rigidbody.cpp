/*
 * Holds a body's settings and links them to its Bullet body. Enabling registers the component with
 * the physics world and disabling removes it. Setters store their value first, then applySettings
 * passes it on if a body is already built, so they also work before that. Velocity, force and
 * sleep calls act on the Bullet body directly: without one, reads give zero or false and changes
 * are dropped, as they are on a kinematic body.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

using detail::fromBt;
using detail::toBt;

void Rigidbody::describe(Fields<Rigidbody>& f) {
    // kg; per-second damping shares.
    f.field("mass", &Rigidbody::mass_)
        .above(0.0, 1e6)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("drag", &Rigidbody::drag_)
        .range(0.0, 1000.0)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .range(0.0, 1000.0)
        .field("freezePositionX", &Rigidbody::freezePositionX_)
        .field("freezePositionY", &Rigidbody::freezePositionY_)
        .field("freezePositionZ", &Rigidbody::freezePositionZ_)
        .field("freezeRotationX", &Rigidbody::freezeRotationX_)
        .field("freezeRotationY", &Rigidbody::freezeRotationY_)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ_);
}

void Rigidbody::onEnable() {
    // The designer field only has to be above 0, so a mass of 0.0001 kg is raised here to the same
    // 0.001 floor as in setMass.
    mass_ = std::max(mass_, 0.001f);
    PhysicsWorld::instance().add(*this);
}

void Rigidbody::onDisable() {
    if (rec_ && Engine::exists()) PhysicsWorld::instance().remove(*this);
}

void Rigidbody::applySettings() {
    // Before a body is built there is nothing to reconfigure; the new value simply stays in its
    // field.
    if (rec_ && rec_->body) detail::reconfigureBody(*rec_);
}

void Rigidbody::setMass(float kg) {
    mass_ = std::max(kg, 0.001f);
    applySettings();
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    applySettings();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    applySettings();
}

void Rigidbody::setDrag(float perSecond) {
    drag_ = std::clamp(perSecond, 0.0f, 1.0f);
    applySettings();
}

void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag_ = std::clamp(perSecond, 0.0f, 1.0f);
    applySettings();
}

RigidbodyConstraints Rigidbody::constraints() const {
    // Packs the six flags into one value: a frozen X position and Z rotation give 1 | 32 = 33. The
    // bits must match the RigidbodyConstraints values, since the result is cast to that type.
    int c = 0;
    c |= freezePositionX_ ? 1 : 0;
    c |= freezePositionY_ ? 2 : 0;
    c |= freezePositionZ_ ? 4 : 0;
    c |= freezeRotationX_ ? 8 : 0;
    c |= freezeRotationY_ ? 16 : 0;
    c |= freezeRotationZ_ ? 32 : 0;
    return static_cast<RigidbodyConstraints>(c);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    freezePositionX_ = has(c, RigidbodyConstraints::FreezePositionX);
    freezePositionY_ = has(c, RigidbodyConstraints::FreezePositionY);
    freezePositionZ_ = has(c, RigidbodyConstraints::FreezePositionZ);
    freezeRotationX_ = has(c, RigidbodyConstraints::FreezeRotationX);
    freezeRotationY_ = has(c, RigidbodyConstraints::FreezeRotationY);
    freezeRotationZ_ = has(c, RigidbodyConstraints::FreezeRotationZ);
    // Without a body there is no speed to clear, and the flags are already stored.
    if (!rec_ || !rec_->body) return;
    btRigidBody& b = *rec_->body;
    // Frozen axes also lose their speed at once, so a frozen body is held where it is.
    const btVector3 lin = b.getLinearVelocity();
    const btVector3 ang = b.getAngularVelocity();
    b.setLinearVelocity(btVector3(freezePositionX_ ? 0 : lin.x(), freezePositionY_ ? 0 : lin.y(),
                                  freezePositionZ_ ? 0 : lin.z()));
    b.setAngularVelocity(btVector3(freezeRotationX_ ? 0 : ang.x(), freezeRotationY_ ? 0 : ang.y(),
                                   freezeRotationZ_ ? 0 : ang.z()));
    applySettings();
}

Vec3 Rigidbody::velocity() const {
    // The const_cast is needed because bulletBody takes a non-const reference.
    btRigidBody* b = rec_ ? detail::bulletBody(const_cast<Rigidbody&>(*this)) : nullptr;
    return b ? fromBt(b->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    btRigidBody* b = rec_ ? detail::bulletBody(*this) : nullptr;
    if (!b || isKinematic_) return;
    b->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so without waking it the new speed would have no
    // effect yet.
    b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = rec_ ? detail::bulletBody(const_cast<Rigidbody&>(*this)) : nullptr;
    return b ? fromBt(b->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    btRigidBody* b = rec_ ? detail::bulletBody(*this) : nullptr;
    if (!b || isKinematic_) return;
    b->setAngularVelocity(toBt(w));
    b->activate(true);
}

// Bullet gathers forces until the next step and then clears them, so a steady push needs a call
// every step: 100 N on 50 kg over 0.02 s adds 0.04 m/s.
void Rigidbody::addForce(Vec3 newtons) {
    btRigidBody* b = rec_ ? detail::bulletBody(*this) : nullptr;
    if (!b || isKinematic_) return;
    b->applyCentralForce(toBt(newtons));
    b->activate(true);
}

// Changes the speed at once, whatever the step length: 10 N s on a 2 kg body adds 5 m/s.
void Rigidbody::addImpulse(Vec3 newtonSeconds) {
    btRigidBody* b = rec_ ? detail::bulletBody(*this) : nullptr;
    if (!b || isKinematic_) return;
    b->applyCentralImpulse(toBt(newtonSeconds));
    b->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = rec_ ? detail::bulletBody(const_cast<Rigidbody&>(*this)) : nullptr;
    return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    btRigidBody* b = rec_ ? detail::bulletBody(*this) : nullptr;
    if (!b || isKinematic_) return;
    // Cleared first, so the body does not resume its old motion when it is woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    btRigidBody* b = rec_ ? detail::bulletBody(*this) : nullptr;
    if (b && !isKinematic_) b->activate(true);
}

// Writes the object's transform, not the Bullet body, so it needs no built body and leaves the
// velocity alone.
void Rigidbody::movePosition(Vec3 position) { transform().setPosition(position); }

void Rigidbody::moveRotation(Quat rotation) { transform().setRotation(rotation); }

}  // namespace engine
