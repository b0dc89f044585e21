/*
 * Runs the Bullet simulation behind the engine's physics and answers ray and sphere queries
 * against it. Components register through add, remove and changed, which pass the work to sync;
 * flush then builds what is pending. A fixed step flushes, raises beforeStep, simulates, writes
 * poses back and delivers contacts, in that order. Queries flush first too, so they see colliders
 * added since the last step. Bullet objects lead back to engine components through their owner
 * records, which the filters and hit results rely on.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsImpl.h"
#include "engine/physics/detail/RayTest.h"

namespace engine::detail {

namespace {

// Bullet's pools start at 4096 manifolds and algorithms (about 4 MB); a level touches a few
// hundred at most, and past the pool Bullet takes from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

PhysicsImpl::PhysicsImpl()
    : config(poolSizes()),
      dispatcher(&config, steps),
      world(&dispatcher, &broadphase, &solver, &config),
      sync(world, steps),
      contacts(dispatcher) {
    // A moving body's broadphase box is stretched ahead of it by half its size, so that a
    // car at cruising speed finds its new neighbours every few steps instead of every step
    // (most of a traffic car's cost). Contacts still come from the shapes themselves.
    broadphase.setVelocityPrediction(0.5f);
    // An overlap filter callback replaces Bullet's own group and mask test for new broadphase
    // pairs.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes the broadphase boxes of active objects only, which spares the resting
    // ones.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
}

// The order matters: pending changes are built before simulating, and contacts go out last, so
// their handlers read the poses and step count of the step just run.
void PhysicsImpl::step(float dt) {
    sync.flush();
    sync.syncIn();
    // With zero substeps allowed, Bullet advances by exactly dt in a single step instead of
    // splitting it into fixed slices.
    world.stepSimulation(dt, 0);
    ++steps;
    sync.syncOut();
    contacts.afterStep();
}

// Finds the collider behind a Bullet object. An owner with its own collider answers directly and
// ignores childIndex; otherwise the index picks among the body's solid colliders. With three
// solids, 2 gives the third, while -1 or 5 falls back to the first. Null without an owner or
// without solids.
ColliderRec* colliderOf(const btCollisionObject& o, int childIndex) {
    const ObjectOwner* w = ownerOf(o);
    if (!w) return nullptr;
    if (w->collider) return w->collider;
    const auto& solids = w->body->solids;
    if (solids.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size())
        return solids[static_cast<size_t>(childIndex)];
    return solids.front();
}

}  // namespace engine::detail

namespace engine {

using detail::PhysicsImpl;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsImpl>()) {}
// Defined here because the header only forward-declares PhysicsImpl, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::instance() {
    Engine& e = Engine::current();
    if (auto* w = e.subsystem<PhysicsWorld>()) return *w;
    return e.addSubsystem(std::make_unique<PhysicsWorld>());
}

// The first flush lets beforeStep listeners find their bodies built; step flushes again to take in
// whatever those listeners added or changed.
void PhysicsWorld::fixedStep(float dt) {
    impl_->sync.flush();
    beforeStep_.raise(dt);
    impl_->step(dt);
}

Vec3 PhysicsWorld::gravity() const { return detail::fromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->world.setGravity(detail::toBt(g));
    // Bullet's world setter also hands the new gravity to its bodies, so those with useGravity off
    // are set back to zero.
    for (const auto& b : impl_->sync.bodies())
        if (b->body && !b->component->useGravity()) b->body->setGravity(btVector3(0, 0, 0));
}

std::int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::flush() { impl_->sync.flush(); }

void PhysicsWorld::add(Collider& c) { impl_->sync.add(c); }

void PhysicsWorld::remove(Collider& c) {
    // The record returned by sync lets contacts end the pairs this collider was in; without a
    // record there is nothing to end.
    if (detail::ColliderRec* r = impl_->sync.remove(c)) impl_->contacts.leave(*r);
}

void PhysicsWorld::changed(Collider& c) { impl_->sync.changed(c); }

void PhysicsWorld::add(Rigidbody& b) { impl_->sync.add(b); }

void PhysicsWorld::remove(Rigidbody& b) { impl_->sync.remove(b); }

namespace {

// Keeps the closest hit and remembers which child shape it belonged to, so that colliderOf can
// name the collider within a body.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool hitTriggers = false;
    std::uint32_t layerMask = ~0u;
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers && detail::isTriggerObject(*o)) return false;
        // Layers are tested here alone: with layerMask 4, only objects whose layer bit is 4 pass.
        return (detail::layerBitOf(*o) & layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Set anew for each accepted hit, with -1 when there is no shape info, so an index from a
        // farther hit cannot linger.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct StaticSweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    StaticSweepCallback(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Static: a collider on no body at all (a kinematic body moves, a trigger is no wall).
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const detail::ObjectOwner* w = detail::ownerOf(*o);
        // The owner is checked before bodyOf dereferences it; an object without an owner is
        // skipped.
        return w && !detail::bodyOf(*w) && !detail::isTriggerObject(*o) &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::sphereCastStatic(Vec3 origin, float radius, Vec3 direction,
                                                         float maxDistance) {
    // The negated comparisons also turn away NaN, which a plain <= 0 test would let through.
    if (direction.length() < 1e-6f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    impl_->sync.flush();
    // The cap keeps the end point finite when the caller passes an infinite distance.
    const float length = std::min(maxDistance, 1.0e5f);
    const Vec3 dir = direction.normalized();
    const btVector3 from = detail::toBt(origin);
    const btVector3 to = detail::toBt(origin + dir * length);
    btSphereShape sphere(radius);
    StaticSweepCallback cb(from, to);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    impl_->world.convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit() || !cb.m_hitCollisionObject) return std::nullopt;
    // Only colliders on no body pass the filter, so no child index is needed, and the hit's
    // rigidbody stays null.
    detail::ColliderRec* c = detail::colliderOf(*cb.m_hitCollisionObject, -1);
    if (!c) return std::nullopt;
    RaycastHit hit;
    hit.point = detail::fromBt(cb.m_hitPointWorld);
    hit.normal = detail::fromBt(cb.m_hitNormalWorld).normalized();
    // The fraction is the share of the sweep covered by the sphere's centre: 0.25 of 40 m gives 10
    // m.
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = c->component;
    hit.bodyObject = &c->component->gameObject();
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool hitTriggers, std::uint32_t layerMask) {
    if (direction.length() < 1e-6f || !(maxDistance > 0.0f)) return std::nullopt;
    impl_->sync.flush();
    const float length = std::min(maxDistance, 1.0e5f);
    // Bullet reports only hits strictly inside the ray; a surface at exactly its length counts.
    const float tolerance = 1e-4f * std::max(1.0f, length);
    const Vec3 dir = direction.normalized();
    const float cast = length + tolerance;
    const btVector3 from = detail::toBt(origin);
    const btVector3 to = detail::toBt(origin + dir * cast);
    RayCallback cb(from, to);
    cb.hitTriggers = hitTriggers;
    cb.layerMask = layerMask;
    detail::rayTest(impl_->world, from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    detail::ColliderRec* c = detail::colliderOf(*cb.m_collisionObject, cb.childIndex);
    if (!c) return std::nullopt;
    RaycastHit hit;
    hit.point = detail::fromBt(cb.m_hitPointWorld);
    hit.normal = detail::fromBt(cb.m_hitNormalWorld).normalized();
    // The fraction refers to the lengthened ray, so it is scaled by cast and then limited: a
    // surface at 10.0005 m on a 10 m ray is reported at 10.
    hit.distance = std::min(cb.m_closestHitFraction * cast, length);
    hit.collider = c->component;
    hit.rigidbody = c->attached ? c->attached->component : nullptr;
    hit.bodyObject = hit.rigidbody ? &hit.rigidbody->gameObject() : &c->component->gameObject();
    return hit;
}

}  // namespace engine

namespace engine::detail {

// Goes through instance(), so the first call may create the physics world.
btDiscreteDynamicsWorld& bulletWorld() { return PhysicsWorld::instance().impl().world; }

btRigidBody* bulletBody(Rigidbody& rb) { return BodySync::bodyFor(rb); }

void reconfigureBody(BodyRec& b) { PhysicsWorld::instance().impl().sync.reconfigure(b); }

bool belongsTo(const btCollisionObject& o, const Rigidbody& rb) {
    const ObjectOwner* w = ownerOf(o);
    if (!w) return false;
    // A collider on no body has an owner but no body record, so it belongs to no Rigidbody.
    const BodyRec* b = bodyOf(*w);
    return b && b->component == &rb;
}

bool isTriggerObject(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

std::uint32_t layerBitOf(const btCollisionObject& o) {
    const ObjectOwner* w = ownerOf(o);
    // An object without an owner counts as layer 0, whose bit is 1.
    if (!w) return 1;
    return w->body ? w->body->layerBit : w->collider->layerBit;
}

// An observer that comes after the body was built is told of it at once, so it need not wait for a
// rebuild.
void BodyObserver::attach(Rigidbody& rb, BodyObserver& o) {
    rb.observers_.push_back(&o);
    if (btRigidBody* b = bulletBody(rb)) o.bodyAdded(*b);
}

void BodyObserver::detach(Rigidbody& rb, BodyObserver& o) {
    auto& list = rb.observers_;
    if (std::find(list.begin(), list.end(), &o) == list.end()) return;
    // The observer hears of the removal while the Bullet body still exists, and only if one was
    // built.
    if (rb.rec_ && rb.rec_->body) o.bodyRemoved(*rb.rec_->body);
    // Drops every matching entry, so one detach undoes repeated attaches.
    std::erase(list, &o);
}

const std::vector<BodyObserver*>& BodyObserver::of(const Rigidbody& rb) { return rb.observers_; }

}  // namespace engine::detail
