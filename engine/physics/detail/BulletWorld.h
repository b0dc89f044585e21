#pragma once
// Private to engine/physics and engine/vehicle: the Bullet objects behind the components.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
class Rigidbody;
class GameObject;
}  // namespace engine

namespace engine::detail {

struct BodyRec;
struct ColliderRec;

/// What a Bullet collision object stands for (its user pointer).
struct ObjectOwner {
    BodyRec* body = nullptr;          // a Rigidbody's compound of solid colliders
    ColliderRec* collider = nullptr;  // a standalone collider: static, or a trigger
    // The physics step in which the object was last built or placed by code (its transform, its
    // settings): a pair of objects neither of which was placed since their last test, and
    // neither simulated, keeps the contacts it had.
    std::int64_t placedStep = 0;
};

struct ColliderRec {
    Collider* component = nullptr;
    const GameObject* object_ = nullptr;  // the collider's object, kept here for the per-step scan
    std::uint64_t id = 0;                 // enable order: the stable order of contacts
    BodyRec* attached = nullptr;          // the body it moves with
    bool trigger = false;
    std::uint32_t layerBit = 1;
    std::uint32_t mask = ~0u;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // standalone only
    ObjectOwner owner;
    std::uint64_t chainVersion = ~0ull;
    // A collider on no body that moves step after step (carried by code under a moving
    // object): looked at every step, its chain not watched, until it has stood still a while.
    bool carried = false;
    int stillSteps = 0;  // steps a carried collider has not moved
    bool dirty = true;
    bool alive = true;
};

struct BodyRec {
    Rigidbody* component = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> solids;  // compound child i
    ObjectOwner owner;
    std::uint32_t layerBit = 1;
    std::uint32_t mask = ~0u;
    std::uint64_t chainVersion = ~0ull;
    btVector3 velocityBefore{0, 0, 0};
    bool dirty = true;
    bool alive = true;
};

/// Told when a Rigidbody's Bullet body is made or about to go (the vehicle's ray-cast rig).
class BodyObserver {
public:
    virtual ~BodyObserver() = default;
    virtual void bodyAdded(btRigidBody& body) = 0;
    virtual void bodyRemoved(btRigidBody& body) = 0;
    static void attach(Rigidbody& rb, BodyObserver& o);
    static void detach(Rigidbody& rb, BodyObserver& o);
    static const std::vector<BodyObserver*>& of(const Rigidbody& rb);
};

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline const ObjectOwner* ownerOf(const btCollisionObject& o) {
    return static_cast<const ObjectOwner*>(o.getUserPointer());
}
/// The body an object moves with: its own, or the one its collider is attached to (or null).
inline BodyRec* bodyOf(const ObjectOwner& ow) { return ow.body ? ow.body : ow.collider->attached; }
/// Whether the body is simulated (neither absent, static nor kinematic).
inline bool isSimulated(const BodyRec* b) { return b && b->body && !b->body->isStaticOrKinematicObject(); }
/// The collider a hit on `o` stands for: itself when standalone, else the body's solid
/// collider `childIndex` (its first one for an index out of range). Null for a foreign object.
ColliderRec* colliderOf(const btCollisionObject& o, int childIndex);

/// The Bullet world and the body of a Rigidbody (null before it is built).
btDiscreteDynamicsWorld& bulletWorld();
btRigidBody* bulletBody(Rigidbody& rb);
/// Re-applies a Rigidbody's settings (kinematic, mass, gravity, damping, constraints).
void reconfigureBody(BodyRec& b);
/// Whether a Bullet object belongs to `rb` (its compound or a trigger it carries).
bool belongsTo(const btCollisionObject& o, const Rigidbody& rb);
/// True when the object has no contact response (a trigger).
bool isTriggerObject(const btCollisionObject& o);
/// Layer bit and mask of a Bullet object.
std::uint32_t layerBitOf(const btCollisionObject& o);

}  // namespace engine::detail
