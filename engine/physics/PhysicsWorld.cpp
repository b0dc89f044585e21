#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

namespace {

// Contact points closer than this count as touching (metres; Bullet keeps points up to 2 cm
// apart in its manifolds, which are not contacts yet).
constexpr btScalar kTouchDistance = 0.001f;
// A kinematic move longer than this in one step is a teleport (metres, radians).
constexpr btScalar kTeleportDistance = 2.0f;
constexpr btScalar kTeleportAngle = 0.5f;

// The latest change anywhere up the object's parent chain (see Transform::version): it grows
// whenever the object's world pose may have moved, its own or a parent's values or parents.
std::uint64_t chainVersion(const GameObject& o) {
    std::uint64_t latest = 0;
    for (const Transform* t = &o.transform(); t; t = t->parent()) latest = std::max(latest, t->version());
    return latest;
}

const ObjectOwner* ownerOf(const btCollisionObject& o) {
    return static_cast<const ObjectOwner*>(o.getUserPointer());
}

BodyRec* bodyOf(const ObjectOwner& ow) { return ow.body ? ow.body : ow.collider->attached; }

bool isSimulated(const BodyRec* b) { return b && b->body && !b->body->isStaticOrKinematicObject(); }

btTransform colliderPose(const Collider& c) {
    const Transform& t = c.gameObject().transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center())));
}

// Broad phase: which pairs are worth testing at all. Contacts come later from real points.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const ObjectOwner* w0 = ownerOf(*o0);
        const ObjectOwner* w1 = ownerOf(*o1);
        if (!w0 || !w1) return true;
        BodyRec* b0 = bodyOf(*w0);
        BodyRec* b1 = bodyOf(*w1);
        if (b0 && b0 == b1) return false;
        const std::uint32_t bit0 = w0->body ? w0->body->layerBit : w0->collider->layerBit;
        const std::uint32_t bit1 = w1->body ? w1->body->layerBit : w1->collider->layerBit;
        const std::uint32_t mask0 = w0->body ? w0->body->mask : w0->collider->mask;
        const std::uint32_t mask1 = w1->body ? w1->body->mask : w1->collider->mask;
        if (!(mask0 & bit1) || !(mask1 & bit0)) return false;
        const bool trigger =
            (w0->collider && w0->collider->trigger) || (w1->collider && w1->collider->trigger);
        if (trigger) return b0 || b1;
        if (!isSimulated(w0->body) && !isSimulated(w1->body)) return false;
        // What rides on a body (placed under its object) never collides with that body.
        return !(b0 && ridesOn(*w1, *b0)) && !(b1 && ridesOn(*w0, *b1));
    }

    static bool ridesOn(const ObjectOwner& w, const BodyRec& body) {
        const GameObject& o = w.body ? w.body->component->gameObject() : w.collider->component->gameObject();
        return body.component->gameObject().isAncestorOf(o);
    }
};

}  // namespace

// Bullet's pools start at 4096 manifolds and algorithms (about 4 MB); a level touches a few
// hundred at most, and past the pool Bullet takes from the heap.
static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct PhysicsImpl {
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;  // enable order
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> deadColliders;
    std::vector<std::unique_ptr<BodyRec>> deadBodies;
    std::uint64_t nextId = 1;
    bool structureDirty = false;
    std::int64_t steps = 0;

    // One contact point of the step just taken, as `a` hears it; `seq` keeps Bullet's order
    // of the points of one pair through the sort.
    struct Point {
        ColliderRec* a = nullptr;  // the lower id
        ColliderRec* b = nullptr;
        bool trigger = false;
        std::uint32_t seq = 0;
        ContactPoint contact;
    };
    struct Touch {
        ColliderRec* a = nullptr;  // the lower id
        ColliderRec* b = nullptr;
        bool trigger = false;
        std::uint32_t first = 0;  // its run in `points` (this step's touches only)
        std::uint32_t count = 0;
    };
    // Kept from step to step, so that gathering the contacts of a step allocates nothing once
    // they have held the most contacts of the run.
    std::vector<Point> points;
    std::vector<Touch> touching;  // sorted by (a->id, b->id): the pairs of the last step
    std::vector<Touch> gathered;  // the pairs of this step, before they become `touching`

    enum class Kind { Enter, Stay, Exit, Collide };
    struct Event {
        Kind kind;
        ColliderRec* a;
        ColliderRec* b;
        bool forced = false;  // an exit for a collider that just left the world
        std::vector<ContactPoint> contacts;
    };
    std::vector<Event> queue;
    bool delivering = false;

    PhysicsImpl() {
        // A moving body's broadphase box is stretched ahead of it by half its size, so that a
        // car at cruising speed finds its new neighbours every few steps instead of every step
        // (most of a traffic car's cost). Contacts still come from the shapes themselves.
        broadphase.setVelocityPrediction(0.5f);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    ~PhysicsImpl() {
        for (auto& b : bodies) teardownBody(*b);
        for (auto& c : colliders) teardownStandalone(*c);
        for (auto& c : deadColliders) teardownStandalone(*c);
    }

    // ---- building

    static Rigidbody* findBody(const Collider& c) {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            if (Rigidbody* rb = o->findComponent<Rigidbody>(
                    [](const Rigidbody& r) { return r.isActiveAndEnabled() && r.rec_; }))
                return rb;
        return nullptr;
    }

    void buildShape(ColliderRec& r) {
        r.shape.reset();
        r.meshData.reset();
        const Collider& c = *r.component;
        r.trigger = c.isTrigger();
        r.layerBit = 1u << std::clamp(c.layer(), 0, 31);
        r.mask = c.mask();
        const ColliderShape s = c.shape();
        const Vec3 sc = c.gameObject().transform().lossyScale();
        const Vec3 a{std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)};
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                r.shape = std::make_unique<btBoxShape>(
                    btVector3(s.size.x * a.x, s.size.y * a.y, s.size.z * a.z) * 0.5f);
                break;
            case ColliderShape::Kind::Sphere:
                r.shape = std::make_unique<btSphereShape>(s.radius * std::max({a.x, a.y, a.z}));
                break;
            case ColliderShape::Kind::Capsule: {
                const float along = s.axis == 0 ? a.x : (s.axis == 1 ? a.y : a.z);
                const float across = s.axis == 0 ? std::max(a.y, a.z)
                                                 : (s.axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
                const float radius = s.radius * across;
                const float cylinder = std::max(0.0f, s.height * along - 2.0f * radius);
                if (s.axis == 0)
                    r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
                else if (s.axis == 1)
                    r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
                else
                    r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
                break;
            }
            case ColliderShape::Kind::Mesh:
                buildMesh(r, s, a);
                break;
        }
    }

    void buildMesh(ColliderRec& r, const ColliderShape& s, Vec3 scale) {
        const auto& v = *s.vertices;
        const auto& idx = *s.indices;
        const std::string where = "MeshCollider on " + r.component->gameObject().path();
        if (idx.empty() || idx.size() % 3 != 0) {
            Log::error(where + ": needs three indices per triangle (has " + std::to_string(idx.size()) +
                       "); it collides with nothing");
            return;
        }
        for (int i : idx) {
            if (i < 0 || static_cast<size_t>(i) >= v.size()) {
                Log::error(where + ": index " + std::to_string(i) + " is outside its " +
                           std::to_string(v.size()) + " vertices; it collides with nothing");
                return;
            }
        }
        r.meshVertices.clear();
        for (const Vec3& p : v) {
            r.meshVertices.push_back(p.x * scale.x);
            r.meshVertices.push_back(p.y * scale.y);
            r.meshVertices.push_back(p.z * scale.z);
        }
        if (r.attached && !r.trigger && !r.attached->component->isKinematic()) {
            // A simulated body cannot carry a concave mesh: it gets the hull of the points.
            auto hull = std::make_unique<btConvexHullShape>();
            for (size_t i = 0; i + 2 < r.meshVertices.size(); i += 3)
                hull->addPoint(btVector3(r.meshVertices[i], r.meshVertices[i + 1], r.meshVertices[i + 2]),
                               false);
            hull->recalcLocalAabb();
            r.shape = std::move(hull);
            return;
        }
        subdivide(r.meshVertices, r.meshIndices = idx);
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(r.meshIndices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(r.meshIndices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(r.meshVertices.size() / 3);
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(r.meshVertices.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        r.meshData = std::make_unique<btTriangleIndexVertexArray>();
        r.meshData->addIndexedMesh(mesh, PHY_INTEGER);
        r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshData.get(), true);
    }

    // Bullet's box and capsule tests against a triangle lose precision when the triangle is far
    // larger than the shape (a crate jitters and sinks on a 400 m ground triangle). Triangles
    // with an edge above kMaxEdge metres are split at their longest edge until none is left.
    static void subdivide(std::vector<btScalar>& verts, std::vector<int>& indices) {
        constexpr btScalar kMaxEdge = 16.0f;
        auto at = [&](int i) { return btVector3(verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]); };
        std::vector<int> out;
        std::vector<int> work = indices;
        std::unordered_map<std::uint64_t, int> midpoints;
        while (!work.empty()) {
            const int c = work.back();
            work.pop_back();
            const int b = work.back();
            work.pop_back();
            const int a = work.back();
            work.pop_back();
            const int tri[3] = {a, b, c};
            int longest = -1;
            btScalar best = kMaxEdge * kMaxEdge;
            for (int e = 0; e < 3; ++e) {
                const btScalar l = (at(tri[e]) - at(tri[(e + 1) % 3])).length2();
                if (l > best) {
                    best = l;
                    longest = e;
                }
            }
            if (longest < 0) {
                out.insert(out.end(), {a, b, c});
                continue;
            }
            const int p = tri[longest], q = tri[(longest + 1) % 3], o = tri[(longest + 2) % 3];
            const std::uint64_t key = (static_cast<std::uint64_t>(std::min(p, q)) << 32) |
                                      static_cast<std::uint32_t>(std::max(p, q));
            auto it = midpoints.find(key);
            int m;
            if (it != midpoints.end())
                m = it->second;
            else {
                const btVector3 mid = (at(p) + at(q)) * 0.5f;
                m = static_cast<int>(verts.size() / 3);
                verts.insert(verts.end(), {mid.x(), mid.y(), mid.z()});
                midpoints.emplace(key, m);
            }
            work.insert(work.end(), {p, m, o, m, q, o});
        }
        indices = std::move(out);
    }

    void buildStandalone(ColliderRec& r) {
        if (!r.shape) return;
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(r.shape.get());
        o->setWorldTransform(colliderPose(*r.component));
        o->setUserPointer(&r.owner);
        int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (r.attached) {
            o->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            o->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            o->forceActivationState(ISLAND_SLEEPING);
        }
        r.owner = ObjectOwner{nullptr, &r};
        world.addCollisionObject(o.get());
        r.object = std::move(o);
        r.chainVersion = chainVersion(r.component->gameObject());
    }

    void teardownStandalone(ColliderRec& r) {
        if (!r.object) return;
        world.removeCollisionObject(r.object.get());
        r.object.reset();
    }

    void buildBody(BodyRec& b) {
        Rigidbody& rb = *b.component;
        const Transform& bt = rb.gameObject().transform();
        const Quat inv = bt.rotation().inverse();
        const Vec3 origin = bt.position();
        b.compound = std::make_unique<btCompoundShape>();
        b.solids.clear();
        b.layerBit = 1;
        b.mask = ~0u;
        for (auto& c : colliders) {
            if (c->attached != &b || c->trigger || !c->shape) continue;
            const Transform& ct = c->component->gameObject().transform();
            const Vec3 local = inv * (ct.transformPoint(c->component->center()) - origin);
            b.compound->addChildShape(btTransform(toBt(inv * ct.rotation()), toBt(local)), c->shape.get());
            if (b.solids.empty()) {
                b.layerBit = c->layerBit;
                b.mask = c->mask;
            }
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
        b.owner = ObjectOwner{&b, nullptr};
        b.body->setUserPointer(&b.owner);
        configure(b);
        world.addRigidBody(b.body.get());
        if (!rb.isKinematic()) { b.body->setLinearVelocity(b.velocityBefore); }
        b.chainVersion = chainVersion(rb.gameObject());
        for (BodyObserver* o : rb.observers_) o->bodyAdded(*b.body);
    }

    // Flags, damping, gravity and constraints from the component (body not in the world).
    static void configure(BodyRec& b) {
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
            btVector3 inertia(1, 1, 1);
            if (b.compound->getNumChildShapes() > 0)
                b.compound->calculateLocalInertia(rb.mass(), inertia);
            else
                inertia *= 0.1f * rb.mass();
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
            body.setGravity(btVector3(0, 0, 0));
        }
        const RigidbodyConstraints c = rb.constraints();
        body.setLinearFactor(btVector3(has(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                       has(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                       has(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        body.setAngularFactor(btVector3(has(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                        has(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                        has(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    }

    void teardownBody(BodyRec& b) {
        if (!b.body) return;
        for (BodyObserver* o : b.component->observers_) o->bodyRemoved(*b.body);
        b.velocityBefore = b.body->getLinearVelocity();
        world.removeRigidBody(b.body.get());
        b.body.reset();
        b.compound.reset();
        b.solids.clear();
    }

    // Re-applies the component's settings: out of the world and back, so the broad phase
    // re-filters its pairs (a kinematic body meets statics only through triggers).
    void reconfigure(BodyRec& b) {
        if (!b.body) return;
        world.removeRigidBody(b.body.get());
        configure(b);
        world.addRigidBody(b.body.get());
        if (b.component->isKinematic()) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    }

    void flush() {
        if (!structureDirty) return;
        structureDirty = false;
        for (auto& c : colliders) {
            Rigidbody* rb = findBody(*c->component);
            BodyRec* now = rb ? rb->rec_ : nullptr;
            if (now != c->attached) {
                if (c->attached) c->attached->dirty = true;
                c->attached = now;
                c->dirty = true;
            }
            if (c->dirty && c->attached) c->attached->dirty = true;
        }
        for (auto& b : bodies)
            if (b->dirty) teardownBody(*b);
        for (auto& c : colliders) {
            if (!c->dirty) continue;
            teardownStandalone(*c);
            buildShape(*c);
        }
        deadColliders.clear();
        deadBodies.clear();
        for (auto& b : bodies) {
            if (!b->dirty) continue;
            buildBody(*b);
            b->dirty = false;
        }
        for (auto& c : colliders) {
            if (!c->dirty) continue;
            if (c->trigger || !c->attached) buildStandalone(*c);
            c->dirty = false;
        }
    }

    static btRigidBody* bodyFor(Rigidbody& rb) {
        if (!rb.rec_) return nullptr;
        PhysicsWorld::instance().flush();
        return rb.rec_ ? rb.rec_->body.get() : nullptr;
    }

    // ---- stepping

    void syncIn() {
        for (auto& b : bodies) {
            if (!b->body) continue;
            const GameObject& o = b->component->gameObject();
            const std::uint64_t v = chainVersion(o);
            if (v != b->chainVersion) {
                const btTransform t(toBt(o.transform().rotation()), toBt(o.transform().position()));
                const btTransform& was = b->body->getWorldTransform();
                const bool jump =
                    (t.getOrigin() - was.getOrigin()).length2() > kTeleportDistance * kTeleportDistance ||
                    t.getRotation().angleShortestPath(was.getRotation()) > kTeleportAngle;
                b->body->setWorldTransform(t);
                // A kinematic body moved by code pushes with the speed of that move; a long jump
                // is a teleport and leaves it no speed.
                if (b->body->isKinematicObject() && jump) b->body->setInterpolationWorldTransform(t);
                if (!b->body->isKinematicObject()) {
                    b->body->setInterpolationWorldTransform(t);
                    b->body->activate(true);
                }
                // Active objects get their bounds refreshed by the step itself.
                b->chainVersion = v;
            }
            b->velocityBefore = b->body->getLinearVelocity();
        }
        for (auto& c : colliders) {
            if (!c->object) continue;
            const std::uint64_t v = chainVersion(*c->object_);
            if (v == c->chainVersion) continue;
            c->object->setWorldTransform(colliderPose(*c->component));
            if (!c->object->isActive()) world.updateSingleAabb(c->object.get());
            c->chainVersion = v;
        }
    }

    void syncOut() {
        for (auto& b : bodies) {
            if (!b->body || b->body->isStaticOrKinematicObject() || !b->body->isActive()) continue;
            const btTransform& t = b->body->getWorldTransform();
            Transform& tr = b->component->gameObject().transform();
            tr.setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
            b->chainVersion = chainVersion(b->component->gameObject());
        }
    }

    ColliderRec* resolve(const btCollisionObject& o, int index) const {
        const ObjectOwner* w = ownerOf(o);
        if (!w) return nullptr;
        if (w->collider) return w->collider;
        const auto& solids = w->body->solids;
        if (solids.empty()) return nullptr;
        if (index >= 0 && static_cast<size_t>(index) < solids.size())
            return solids[static_cast<size_t>(index)];
        return solids.front();
    }

    static bool layersMeet(const ColliderRec& a, const ColliderRec& b) {
        return (a.mask & b.layerBit) && (b.mask & a.layerBit);
    }

    // This step's touching pairs into `gathered`, sorted by (a->id, b->id), their points in
    // `points`, sorted the same way and in Bullet's order within a pair.
    void gather() {
        points.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > kTouchDistance) continue;
                ColliderRec* c0 = resolve(*m->getBody0(), pt.m_index0);
                ColliderRec* c1 = resolve(*m->getBody1(), pt.m_index1);
                if (!c0 || !c1 || c0 == c1 || !layersMeet(*c0, *c1)) continue;
                if (c0->attached && c0->attached == c1->attached) continue;
                const bool trigger = c0->trigger || c1->trigger;
                if (!trigger && !isSimulated(c0->attached) && !isSimulated(c1->attached)) continue;
                const bool swap = c1->id < c0->id;
                Point p;
                p.a = swap ? c1 : c0;
                p.b = swap ? c0 : c1;
                p.trigger = trigger;
                p.seq = static_cast<std::uint32_t>(points.size());
                // m_normalWorldOnB points from body 1 toward body 0.
                p.contact.point = fromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
                p.contact.normal = fromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
                p.contact.separation = pt.getDistance();
                points.push_back(p);
            }
        }
        std::sort(points.begin(), points.end(), [](const Point& x, const Point& y) {
            if (x.a->id != y.a->id) return x.a->id < y.a->id;
            return x.b->id != y.b->id ? x.b->id < y.b->id : x.seq < y.seq;
        });
        gathered.clear();
        for (std::uint32_t k = 0; k < points.size(); ++k) {
            const Point& p = points[k];
            if (!gathered.empty() && gathered.back().a == p.a && gathered.back().b == p.b) {
                ++gathered.back().count;
                continue;
            }
            gathered.push_back(Touch{p.a, p.b, p.trigger, k, 1});
        }
    }

    // A new solid touch's points as `a` hears them (triggers have none).
    std::vector<ContactPoint> contactsOf(const Touch& t) const {
        std::vector<ContactPoint> out;
        if (t.trigger) return out;
        out.reserve(t.count);
        for (std::uint32_t k = t.first; k < t.first + t.count; ++k) out.push_back(points[k].contact);
        return out;
    }

    // Queues the enters, stays, exits and collisions between the last step's pairs and
    // `gathered`, which then becomes `touching`.
    void compare() {
        auto less = [](const Touch& x, const Touch& y) {
            return x.a->id != y.a->id ? x.a->id < y.a->id : x.b->id < y.b->id;
        };
        const std::vector<Touch>& now = gathered;
        size_t i = 0, j = 0;
        while (i < touching.size() || j < now.size()) {
            if (j == now.size() || (i < touching.size() && less(touching[i], now[j]))) {
                if (touching[i].trigger) queue.push_back(Event{Kind::Exit, touching[i].a, touching[i].b});
                ++i;
            } else if (i == touching.size() || less(now[j], touching[i])) {
                if (now[j].trigger)
                    queue.push_back(Event{Kind::Enter, now[j].a, now[j].b});
                else
                    queue.push_back(Event{Kind::Collide, now[j].a, now[j].b, false, contactsOf(now[j])});
                ++j;
            } else {
                if (now[j].trigger) queue.push_back(Event{Kind::Stay, now[j].a, now[j].b});
                ++i;
                ++j;
            }
        }
        touching.swap(gathered);
    }

    // ---- delivery

    void drain() {
        if (delivering) return;
        delivering = true;
        for (size_t i = 0; i < queue.size(); ++i) {
            Event e = queue[i];
            deliver(e);
        }
        queue.clear();
        delivering = false;
    }

    void deliver(const Event& e) {
        if (!e.forced && (!e.a->alive || !e.b->alive)) return;
        if (e.kind == Kind::Collide) {
            collide(*e.a, *e.b, e.contacts, false);
            if (e.a->alive && e.b->alive) collide(*e.b, *e.a, e.contacts, true);
            return;
        }
        send(*e.a, *e.b, e.kind);
        send(*e.b, *e.a, e.kind);
    }

    static GameObject* carrier(const ColliderRec& self) {
        if (!self.attached || !self.attached->alive) return nullptr;
        GameObject* o = &self.attached->component->gameObject();
        return o == &self.component->gameObject() ? nullptr : o;
    }

    static void send(ColliderRec& self, ColliderRec& other, Kind kind) {
        Collider& with = *other.component;
        GameObject* targets[2] = {&self.component->gameObject(), carrier(self)};
        for (GameObject* t : targets) {
            // Objects on their way out (a scene unload, destroy()) hear nothing more.
            if (!t || t->destroyed()) continue;
            if (kind == Kind::Enter)
                t->sendTriggerEnter(with);
            else if (kind == Kind::Stay)
                t->sendTriggerStay(with);
            else
                t->sendTriggerExit(with);
        }
    }

    static Vec3 velocityOf(const ColliderRec& c) {
        return c.attached && c.attached->body ? fromBt(c.attached->velocityBefore) : Vec3{};
    }

    static void collide(ColliderRec& self, ColliderRec& other, const std::vector<ContactPoint>& contactsOfA,
                        bool selfIsB) {
        Collision col;
        col.collider = other.component;
        col.gameObject = &other.component->gameObject();
        col.rigidbody = other.attached && other.attached->alive ? other.attached->component : nullptr;
        col.relativeVelocity = velocityOf(other) - velocityOf(self);
        col.relativeSpeed = col.relativeVelocity.length();
        col.contacts = contactsOfA;
        if (selfIsB)
            for (ContactPoint& p : col.contacts) p.normal = -p.normal;
        GameObject* targets[2] = {&self.component->gameObject(), carrier(self)};
        for (GameObject* t : targets)
            if (t && !t->destroyed()) t->sendCollisionEnter(col);
    }

    // A collider leaves the world: whoever it was inside hears the exit.
    void leave(ColliderRec& r) {
        for (auto it = touching.begin(); it != touching.end();) {
            if (it->a != &r && it->b != &r) {
                ++it;
                continue;
            }
            if (it->trigger) queue.push_back(Event{Kind::Exit, it->a, it->b, true});
            it = touching.erase(it);
        }
        drain();
    }

    void step(float dt) {
        flush();
        syncIn();
        world.stepSimulation(dt, 0);
        ++steps;
        syncOut();
        gather();
        compare();
        drain();
    }
};

}  // namespace engine::detail

namespace engine {

using detail::PhysicsImpl;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::instance() {
    Engine& e = Engine::current();
    if (auto* w = e.subsystem<PhysicsWorld>()) return *w;
    return e.addSubsystem(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::fixedStep(float dt) {
    impl_->flush();
    beforeStep_.raise(dt);
    impl_->step(dt);
}

Vec3 PhysicsWorld::gravity() const { return detail::fromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->world.setGravity(detail::toBt(g));
    for (auto& b : impl_->bodies)
        if (b->body && !b->component->useGravity()) b->body->setGravity(btVector3(0, 0, 0));
}

std::int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::flush() { impl_->flush(); }

void PhysicsWorld::add(Collider& c) {
    if (c.rec_) return;
    auto r = std::make_unique<detail::ColliderRec>();
    r->component = &c;
    r->object_ = &c.gameObject();
    r->id = impl_->nextId++;
    r->owner.collider = r.get();
    c.rec_ = r.get();
    impl_->colliders.push_back(std::move(r));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
    detail::ColliderRec* r = c.rec_;
    if (!r) return;
    r->alive = false;
    impl_->teardownStandalone(*r);
    if (r->attached) r->attached->dirty = true;
    impl_->structureDirty = true;
    auto& list = impl_->colliders;
    auto it = std::find_if(list.begin(), list.end(), [r](const auto& p) { return p.get() == r; });
    impl_->deadColliders.push_back(std::move(*it));
    list.erase(it);
    impl_->leave(*r);
    c.rec_ = nullptr;
}

void PhysicsWorld::changed(Collider& c) {
    if (!c.rec_) return;
    c.rec_->dirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::add(Rigidbody& b) {
    if (b.rec_) return;
    auto r = std::make_unique<detail::BodyRec>();
    r->component = &b;
    r->id = impl_->nextId++;
    r->owner.body = r.get();
    b.rec_ = r.get();
    impl_->bodies.push_back(std::move(r));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
    detail::BodyRec* r = b.rec_;
    if (!r) return;
    r->alive = false;
    impl_->teardownBody(*r);
    for (auto& c : impl_->colliders)
        if (c->attached == r) {
            c->attached = nullptr;
            c->dirty = true;
        }
    auto& list = impl_->bodies;
    auto it = std::find_if(list.begin(), list.end(), [r](const auto& p) { return p.get() == r; });
    impl_->deadBodies.push_back(std::move(*it));
    list.erase(it);
    impl_->structureDirty = true;
    b.rec_ = nullptr;
}

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool hitTriggers = false;
    std::uint32_t layerMask = ~0u;
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers && detail::isTriggerObject(*o)) return false;
        return (detail::layerBitOf(*o) & layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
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
        return w && !detail::bodyOf(*w) && !detail::isTriggerObject(*o) &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::sphereCastStatic(Vec3 origin, float radius, Vec3 direction,
                                                         float maxDistance) {
    if (direction.length() < 1e-6f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    impl_->flush();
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
    detail::ColliderRec* c = impl_->resolve(*cb.m_hitCollisionObject, -1);
    if (!c) return std::nullopt;
    RaycastHit hit;
    hit.point = detail::fromBt(cb.m_hitPointWorld);
    hit.normal = detail::fromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = c->component;
    hit.bodyObject = &c->component->gameObject();
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool hitTriggers, std::uint32_t layerMask) {
    if (direction.length() < 1e-6f || !(maxDistance > 0.0f)) return std::nullopt;
    impl_->flush();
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
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    detail::ColliderRec* c = impl_->resolve(*cb.m_collisionObject, cb.childIndex);
    if (!c) return std::nullopt;
    RaycastHit hit;
    hit.point = detail::fromBt(cb.m_hitPointWorld);
    hit.normal = detail::fromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = std::min(cb.m_closestHitFraction * cast, length);
    hit.collider = c->component;
    hit.rigidbody = c->attached ? c->attached->component : nullptr;
    hit.bodyObject = hit.rigidbody ? &hit.rigidbody->gameObject() : &c->component->gameObject();
    return hit;
}

}  // namespace engine

namespace engine::detail {

btDiscreteDynamicsWorld& bulletWorld() { return PhysicsWorld::instance().impl().world; }

btRigidBody* bulletBody(Rigidbody& rb) { return PhysicsImpl::bodyFor(rb); }

void reconfigureBody(BodyRec& b) { PhysicsWorld::instance().impl().reconfigure(b); }

bool belongsTo(const btCollisionObject& o, const Rigidbody& rb) {
    const ObjectOwner* w = ownerOf(o);
    if (!w) return false;
    const BodyRec* b = bodyOf(*w);
    return b && b->component == &rb;
}

bool isTriggerObject(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

std::uint32_t layerBitOf(const btCollisionObject& o) {
    const ObjectOwner* w = ownerOf(o);
    if (!w) return 1;
    return w->body ? w->body->layerBit : w->collider->layerBit;
}

void BodyObserver::attach(Rigidbody& rb, BodyObserver& o) {
    rb.observers_.push_back(&o);
    if (btRigidBody* b = bulletBody(rb)) o.bodyAdded(*b);
}

void BodyObserver::detach(Rigidbody& rb, BodyObserver& o) {
    auto& list = rb.observers_;
    if (std::find(list.begin(), list.end(), &o) == list.end()) return;
    if (rb.rec_ && rb.rec_->body) o.bodyRemoved(*rb.rec_->body);
    std::erase(list, &o);
}

const std::vector<BodyObserver*>& BodyObserver::of(const Rigidbody& rb) { return rb.observers_; }

}  // namespace engine::detail
