/*
 * Answers Bullet's broad phase from the owner records of the two objects. The cheap record and bit
 * tests run first and the walk up the object tree last; a pair refused here gets no contact points
 * at all.
 */
#include "engine/physics/detail/PairFilter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const ObjectOwner* w0 = ownerOf(*o0);
    const ObjectOwner* w1 = ownerOf(*o1);
    if (!w0 || !w1) return true;
    BodyRec* b0 = bodyOf(*w0);
    BodyRec* b1 = bodyOf(*w1);
    if (b0 && b0 == b1) return false;
    // An object owned by a body is filtered by the body's layer and mask, one without by its
    // collider's.
    const std::uint32_t bit0 = w0->body ? w0->body->layerBit : w0->collider->layerBit;
    const std::uint32_t bit1 = w1->body ? w1->body->layerBit : w1->collider->layerBit;
    const std::uint32_t mask0 = w0->body ? w0->body->mask : w0->collider->mask;
    const std::uint32_t mask1 = w1->body ? w1->body->mask : w1->collider->mask;
    // Both sides must accept: bit0 = 1, mask0 = 2, bit1 = 2, mask1 = 2 fails, since mask1 & bit0
    // is 0.
    if (!(mask0 & bit1) || !(mask1 & bit0)) return false;
    const bool trigger = (w0->collider && w0->collider->trigger) || (w1->collider && w1->collider->trigger);
    // Decided before the simulated test, so a body that is not simulated still meets triggers.
    if (trigger) return b0 || b1;
    if (!isSimulated(w0->body) && !isSimulated(w1->body)) return false;
    // What rides on a body (placed under its object) never collides with that body.
    return !(b0 && ridesOn(*w1, *b0)) && !(b1 && ridesOn(*w0, *b1));
}

bool PairFilter::ridesOn(const ObjectOwner& w, const BodyRec& body) {
    const GameObject& o = w.body ? w.body->component->gameObject() : w.collider->component->gameObject();
    return body.component->gameObject().isAncestorOf(o);
}

}  // namespace engine::detail
