/*
 * Keeps Bullet's collision objects matching the enabled colliders and bodies. Adding or changing a
 * component marks records dirty, removing one takes its own Bullet object out at once, and flush
 * rebuilds what is dirty in one pass, taking old bodies and shapes apart before it makes new ones.
 * Around a step, syncIn pushes poses set by code into Bullet and syncOut copies simulated poses
 * back. Both stamp a version of the transform chain, which is how a move by code is told from a
 * pose already handled. Records live on the heap because Bullet user pointers and other records
 * point at them.
 */
#include "engine/physics/detail/BodySync.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace engine::detail {

namespace {

// A kinematic move longer than this in one step is a teleport (metres, radians).
constexpr btScalar kTeleportDistance = 2.0f;
// About 28.6 degrees.
constexpr btScalar kTeleportAngle = 0.5f;
// Fixed steps a carried collider stands still before its chain is watched again (1 s).
constexpr int kSettleSteps = 50;

// The latest change anywhere up the object's parent chain (see Transform::version): it grows
// whenever the object's world pose may have moved, its own or a parent's values or parents.
std::uint64_t chainVersion(const GameObject& o) {
    // Taking the maximum works only because a changed transform gets a version above the earlier
    // ones in its chain. With versions 7, 12 and 3 from the object up the result is 12; a later
    // change to the object itself must lift it past 12 to be noticed.
    std::uint64_t latest = 0;
    for (const Transform* t = &o.transform(); t; t = t->parent()) latest = std::max(latest, t->version());
    return latest;
}

btTransform colliderPose(const Collider& c) {
    const Transform& t = c.gameObject().transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center())));
}

}  // namespace

BodySync::~BodySync() {
    // Objects leave the world before their records free them, as the world holds plain pointers to
    // them.
    for (auto& b : bodies_) teardownBody(*b);
    for (auto& c : colliders_) teardownStandalone(*c);
    for (auto& c : deadColliders_) teardownStandalone(*c);
}

void BodySync::add(Collider& c) {
    if (c.rec_) return;
    auto r = std::make_unique<ColliderRec>();
    r->component = &c;
    r->object_ = &c.gameObject();
    // Bodies draw from the same counter, so ids follow enable order and are never reused;
    // ContactTracker sorts its pairs by them.
    r->id = nextId_++;
    r->owner.collider = r.get();
    c.rec_ = r.get();
    colliders_.push_back(std::move(r));
    structureDirty_ = true;
}

ColliderRec* BodySync::remove(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r) return nullptr;
    r->alive = false;
    teardownStandalone(*r);
    // The body's compound still has this shape as a child, so the body must be rebuilt. Until then
    // the shape stays alive in the record kept in deadColliders_.
    if (r->attached) r->attached->dirty = true;
    structureDirty_ = true;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [r](const auto& p) { return p.get() == r; });
    deadColliders_.push_back(std::move(*it));
    colliders_.erase(it);
    c.rec_ = nullptr;
    return r;
}

void BodySync::changed(Collider& c) {
    if (!c.rec_) return;
    c.rec_->dirty = true;
    structureDirty_ = true;
}

void BodySync::add(Rigidbody& b) {
    if (b.rec_) return;
    auto r = std::make_unique<BodyRec>();
    r->component = &b;
    r->id = nextId_++;
    r->owner.body = r.get();
    b.rec_ = r.get();
    bodies_.push_back(std::move(r));
    structureDirty_ = true;
}

void BodySync::remove(Rigidbody& b) {
    BodyRec* r = b.rec_;
    if (!r) return;
    r->alive = false;
    // Done while the component still exists, because the teardown reads its observer list.
    teardownBody(*r);
    for (auto& c : colliders_)
        if (c->attached == r) {
            c->attached = nullptr;
            // Needed even if no other body is found above: attached would then stay null, flush
            // would see no change, and the collider would never get its standalone object.
            c->dirty = true;
        }
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [r](const auto& p) { return p.get() == r; });
    deadBodies_.push_back(std::move(*it));
    bodies_.erase(it);
    structureDirty_ = true;
    b.rec_ = nullptr;
}

Rigidbody* BodySync::findBody(const Collider& c) {
    // The search starts at the collider's own object, so the nearest enabled body wins. Disabled
    // bodies are passed over, and the collider falls to the next one up.
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->findComponent<Rigidbody>(
                [](const Rigidbody& r) { return r.isActiveAndEnabled() && r.rec_; }))
            return rb;
    return nullptr;
}

btRigidBody* BodySync::bodyFor(Rigidbody& rb) {
    if (!rb.rec_) return nullptr;
    PhysicsWorld::instance().flush();
    // rec_ is tested again after the flush rather than relying on the check above.
    return rb.rec_ ? rb.rec_->body.get() : nullptr;
}

void BodySync::buildStandalone(ColliderRec& r) {
    if (!r.shape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(r.shape.get());
    o->setWorldTransform(colliderPose(*r.component));
    o->setUserPointer(&r.owner);
    int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // A collider on a body gets here only as a trigger. It is kinematic and never deactivates, so
    // the step keeps its bounds fresh; a static one starts asleep and has them refreshed in
    // syncCollider.
    if (r.attached) {
        o->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
    }
    r.owner = ObjectOwner{nullptr, &r, step_};
    world_.addCollisionObject(o.get());
    r.object = std::move(o);
    if (!r.attached) r.component->gameObject().transform().watch();
    // Stamped with the pose just used, so the next sync does not take the build for a move.
    r.chainVersion = chainVersion(r.component->gameObject());
}

void BodySync::teardownStandalone(ColliderRec& r) {
    if (!r.object) return;
    world_.removeCollisionObject(r.object.get());
    r.object.reset();
}

void BodySync::buildBody(BodyRec& b) {
    Rigidbody& rb = *b.component;
    const Transform& bt = rb.gameObject().transform();
    const Quat inv = bt.rotation().inverse();
    const Vec3 origin = bt.position();
    b.compound = std::make_unique<btCompoundShape>();
    b.solids.clear();
    b.layerBit = 1;
    b.mask = ~0u;
    for (auto& c : colliders_) {
        if (c->attached != &b || c->trigger || !c->shape) continue;
        const Transform& ct = c->component->gameObject().transform();
        // The collider's centre in the body's frame. For an unrotated body at (10, 0, 0) and a
        // centre at (10, 1, 2) in the world, this is (0, 1, 2).
        const Vec3 local = inv * (ct.transformPoint(c->component->center()) - origin);
        b.compound->addChildShape(btTransform(toBt(inv * ct.rotation()), toBt(local)), c->shape.get());
        // A compound has a single layer bit and mask, taken from its first solid collider in
        // enable order.
        if (b.solids.empty()) {
            b.layerBit = c->layerBit;
            b.mask = c->mask;
        }
        // Pushed in step with addChildShape, so that solids[i] is compound child i and a hit can
        // be traced to its collider.
        b.solids.push_back(c.get());
    }
    const float mass = rb.isKinematic() ? 0.0f : rb.mass();
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        if (b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.compound.get(), inertia);
    ci.m_startWorldTransform = btTransform(toBt(bt.rotation()), toBt(origin));
    ci.m_friction = 0.6f;
    b.body = std::make_unique<btRigidBody>(ci);
    b.owner = ObjectOwner{&b, nullptr, step_};
    b.body->setUserPointer(&b.owner);
    // Must come before addRigidBody, which looks at the flags to choose the collision filter and
    // to decide whether the body gets the world's gravity.
    configure(b);
    world_.addRigidBody(b.body.get());
    // A new Bullet body starts at rest. This hands on the linear velocity saved by teardownBody,
    // so adding a collider to a moving body does not stop it.
    if (!rb.isKinematic()) { b.body->setLinearVelocity(b.velocityBefore); }
    b.chainVersion = chainVersion(rb.gameObject());
    for (BodyObserver* o : rb.observers_) o->bodyAdded(*b.body);
}

// Flags, damping, gravity and constraints from the component (body not in the world).
void BodySync::configure(BodyRec& b) {
    Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (rb.isKinematic()) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Computed again here because reconfigure may turn a kinematic body, made with zero mass
        // and inertia, into a simulated one.
        btVector3 inertia(1, 1, 1);
        if (b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(rb.mass(), inertia);
        else
            inertia *= 0.1f * rb.mass();
        // A mass above zero also clears the static flag that setMassProps(0) set while the body
        // was kinematic.
        body.setMassProps(rb.mass(), inertia);
        body.updateInertiaTensor();
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.setDamping(std::clamp(rb.drag(), 0.0f, 1.0f), std::clamp(rb.angularDrag(), 0.0f, 1.0f));
    if (rb.useGravity())
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only stops the world from assigning gravity later; what an earlier addRigidBody
        // stored has to be cleared by hand.
        body.setGravity(btVector3(0, 0, 0));
    }
    const RigidbodyConstraints c = rb.constraints();
    // A factor of 0 cancels forces and impulses along that world axis: FreezePositionY alone gives
    // (1, 0, 1).
    body.setLinearFactor(btVector3(has(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   has(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   has(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(has(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    has(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    has(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
}

void BodySync::teardownBody(BodyRec& b) {
    if (!b.body) return;
    // Observers are told first, while the body is whole and still in the world.
    for (BodyObserver* o : b.component->observers_) o->bodyRemoved(*b.body);
    b.velocityBefore = b.body->getLinearVelocity();
    world_.removeRigidBody(b.body.get());
    // The body goes before the compound it points to, and the compound before flush replaces or
    // frees the child shapes.
    b.body.reset();
    b.compound.reset();
    b.solids.clear();
}

// Re-applies the component's settings: out of the world and back, so the broad phase
// re-filters its pairs (a kinematic body meets statics only through triggers).
void BodySync::reconfigure(BodyRec& b) {
    if (!b.body) return;
    world_.removeRigidBody(b.body.get());
    configure(b);
    world_.addRigidBody(b.body.get());
    // Counts as a placement, so the contact dispatcher tests the body's pairs afresh instead of
    // keeping old contacts.
    b.owner.placedStep = step_;
    // Bullet derives a kinematic body's speed from the gap between these two transforms; making
    // them equal starts it with none.
    if (b.component->isKinematic()) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
}

void BodySync::flush() {
    if (!structureDirty_) return;
    // Cleared first, so a change made during the rebuild asks for another flush.
    structureDirty_ = false;
    // The make-up changes: carried colliders are watched again until a scan finds them moving.
    if (!carried_.empty()) {
        for (ColliderRec* c : carried_) {
            c->carried = false;
            // A removed collider can still be listed here until this flush, hence the test before
            // its component is used.
            if (c->alive && c->object) c->component->gameObject().transform().watch();
        }
        carried_.clear();
    }
    for (auto& c : colliders_) {
        Rigidbody* rb = findBody(*c->component);
        BodyRec* now = rb ? rb->rec_ : nullptr;
        if (now != c->attached) {
            // Both bodies need a rebuild when a collider changes hands: the old one here, the new
            // one through the dirty test below.
            if (c->attached) c->attached->dirty = true;
            c->attached = now;
            c->dirty = true;
        }
        if (c->dirty && c->attached) c->attached->dirty = true;
    }
    // Every dirty compound is gone before any shape is rebuilt, since compounds hold plain
    // pointers to their children's shapes.
    for (auto& b : bodies_)
        if (b->dirty) teardownBody(*b);
    for (auto& c : colliders_) {
        if (!c->dirty) continue;
        teardownStandalone(*c);
        ShapeBuilder::build(*c);
    }
    // Safe to free only now: the compounds that used these shapes are down and carried_ has been
    // emptied.
    deadColliders_.clear();
    deadBodies_.clear();
    for (auto& b : bodies_) {
        if (!b->dirty) continue;
        buildBody(*b);
        b->dirty = false;
    }
    for (auto& c : colliders_) {
        if (!c->dirty) continue;
        // A solid collider on a body exists only as a child of its compound and gets no object of
        // its own.
        if (c->trigger || !c->attached) buildStandalone(*c);
        c->dirty = false;
    }
}

void BodySync::syncOut() {
    for (auto& b : bodies_) {
        if (!b->body || b->body->isStaticOrKinematicObject() || !b->body->isActive()) continue;
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = b->component->gameObject().transform();
        tr.setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
        // Restamped after the write, otherwise syncBodies would treat the simulated pose as a
        // teleport by code.
        b->chainVersion = chainVersion(b->component->gameObject());
    }
}

void BodySync::syncIn() {
    syncBodies();
    // Colliders carried by a body move with it; colliders on no body are looked at only when a
    // watched transform (theirs or a parent's) changed since the last step, except those that
    // move step after step, which are looked at every step with their chains unwatched.
    for (auto& c : colliders_)
        if (c->object && c->attached) syncCollider(*c);
    syncCarried();
    if (Transform::watchedChanges() == staticMoves_) return;
    staticMoves_ = Transform::watchedChanges();
    scanStatics();
}

void BodySync::syncCarried() {
    bool settled = false;
    for (ColliderRec* c : carried_) {
        if (!c->object) continue;
        // One move restarts the count. A collider that last moved in step 100 is handed back to
        // watching in step 150, its 50th still step.
        if (syncCollider(*c))
            c->stillSteps = 0;
        else if (++c->stillSteps >= kSettleSteps)
            settled = true;
    }
    if (!settled) return;
    // Standing still again: watched as any other static collider.
    std::erase_if(carried_, [](ColliderRec* c) {
        if (c->stillSteps < kSettleSteps) return false;
        c->carried = false;
        c->component->gameObject().transform().watch();
        return true;
    });
}

void BodySync::scanStatics() {
    bool more = false;
    for (auto& c : colliders_) {
        if (!c->object || c->attached || c->carried) continue;
        if (!syncCollider(*c)) continue;
        c->carried = true;
        c->stillSteps = 0;
        more = true;
    }
    if (!more) return;
    // Rebuilt from colliders_ rather than appended to, which keeps it in enable order.
    carried_.clear();
    for (auto& c : colliders_)
        if (c->carried) carried_.push_back(c.get());
    watchStatics();
    staticMoves_ = Transform::watchedChanges();
}

// The marks of every static collider's chain off, then back on those not carried: a carried
// collider's moving parents (a bus) raise watchedChanges() no more, unless a watched static
// collider sits under them too.
void BodySync::watchStatics() {
    // Two passes, because chains can share parents: unwatching one collider after watching another
    // could strip marks the second still needs.
    for (auto& c : colliders_)
        if (c->object && !c->attached) c->component->gameObject().transform().unwatch();
    for (auto& c : colliders_)
        if (c->object && !c->attached && !c->carried) c->component->gameObject().transform().watch();
}

void BodySync::syncBodies() {
    for (auto& b : bodies_) {
        if (!b->body) continue;
        const GameObject& o = b->component->gameObject();
        const std::uint64_t v = chainVersion(o);
        if (v != b->chainVersion) {
            const btTransform t(toBt(o.transform().rotation()), toBt(o.transform().position()));
            const btTransform& was = b->body->getWorldTransform();
            // Has to be worked out before setWorldTransform, as `was` refers to the body's live
            // transform. Distances are compared squared: 3 m gives 9 > 4, a jump; 1.5 m gives
            // 2.25, a push.
            const bool jump =
                (t.getOrigin() - was.getOrigin()).length2() > kTeleportDistance * kTeleportDistance ||
                t.getRotation().angleShortestPath(was.getRotation()) > kTeleportAngle;
            b->body->setWorldTransform(t);
            // A kinematic body moved by code pushes with the speed of that move; a long jump
            // is a teleport and leaves it no speed.
            if (b->body->isKinematicObject() && jump) b->body->setInterpolationWorldTransform(t);
            if (!b->body->isKinematicObject()) {
                b->body->setInterpolationWorldTransform(t);
                // Wakes a sleeping body, which would otherwise hang at its new place. Its velocity
                // is left as it was.
                b->body->activate(true);
            }
            // Active objects get their bounds refreshed by the step itself.
            b->chainVersion = v;
            b->owner.placedStep = step_;
        }
        // Kept for ContactTracker, which runs after the solver has already changed the velocities.
        b->velocityBefore = b->body->getLinearVelocity();
    }
}

bool BodySync::syncCollider(ColliderRec& c) {
    const std::uint64_t v = chainVersion(*c.object_);
    if (v == c.chainVersion) return false;
    c.object->setWorldTransform(colliderPose(*c.component));
    // The step is relied on only for the bounds of active objects. Without this the broad phase
    // would go on pairing a static collider at its old place.
    if (!c.object->isActive()) world_.updateSingleAabb(c.object.get());
    // Moved by code, or placed under another parent: its chain is watched again from here up.
    if (!c.attached && !c.carried) c.component->gameObject().transform().watch();
    c.owner.placedStep = step_;
    c.chainVersion = v;
    return true;
}

}  // namespace engine::detail
