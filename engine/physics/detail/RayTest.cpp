/*
 * Casts a segment through the world's broad phase. Ray receives the proxies whose bounds the
 * segment may meet, sends boxes to enterBox in the box's own space and other shapes to Bullet.
 * Both ways report into the caller's result, whose closest fraction is read back to drop farther
 * boxes.
 */
#include "engine/physics/detail/RayTest.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cmath>

namespace engine::detail {

namespace {

constexpr btScalar kLarge = BT_LARGE_FLOAT;

// Where the segment from `a` to `b` (local to a box of half extents `h`) enters the box, as a
// fraction of its length, and the local face normal there. False when it misses, or starts
// inside.
bool enterBox(const btVector3& a, const btVector3& b, const btVector3& h, btScalar& fraction,
              btVector3& normal) {
    // Keeps the latest entry and the earliest exit over the three slabs. From (-3,0,0) to (1,0,0)
    // with h = (1,1,1), x gives t0 = 0.5 and t1 = 1; y and z are parallel and inside, so the
    // fraction is 0.5 and the normal (-1,0,0).
    btScalar enter = -kLarge, leave = kLarge;
    int axis = -1;
    const btVector3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;  // parallel to this slab and outside it
            continue;
        }
        btScalar t0 = (-h[i] - a[i]) / d[i];
        btScalar t1 = (h[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0 || enter > 1) return false;  // inside at the start, or beyond the end
    fraction = enter;
    normal.setZero();
    // The face entered looks against the direction of travel.
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

class Ray final : public btBroadphaseRayCallback {
public:
    Ray(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        from_t_.setIdentity();
        from_t_.setOrigin(from);
        to_t_.setIdentity();
        to_t_.setOrigin(to);
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // kLarge stands in for the reciprocal of a zero component, which would divide by zero.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? kLarge : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // dir has unit length, so this is the segment's length: the broad phase measures in
        // distance, while hits are fractions from 0 to 1.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0)) return false;  // nothing can be closer
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(from_t_, to_t_, object, shape, pose, result_);
            return true;
        }
        // A rigid pose keeps lengths, so a fraction found in local space holds in the world too.
        const btTransform inv = pose.inverse();
        btScalar fraction = 0;
        btVector3 normal;
        const auto* box = static_cast<const btBoxShape*>(shape);
        if (!enterBox(inv(from_), inv(to_), box->getHalfExtentsWithMargin(), fraction, normal)) return true;
        // On a tie the earlier hit stays.
        if (fraction >= result_.m_closestHitFraction) return true;
        btCollisionWorld::LocalRayResult hit(object, nullptr, pose.getBasis() * normal, fraction);
        // True says that the normal is already in world space.
        result_.addSingleResult(hit, true);
        return true;
    }

private:
    btVector3 from_, to_;
    btTransform from_t_, to_t_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

void rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    Ray ray(from, to, result);
    world.getBroadphase()->rayTest(from, to, ray);
}

}  // namespace engine::detail
