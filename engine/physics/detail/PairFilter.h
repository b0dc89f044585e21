#pragma once
// Private to engine/physics: which broad-phase pairs are worth a narrow-phase test at all.

#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

/// Broad phase: pairs whose layers meet, not of one body, with a trigger and a body on some
/// side or a simulated body on one side, and not a body with what rides on it. Contacts come
/// later from real points.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    static bool ridesOn(const ObjectOwner& w, const BodyRec& body);
};

}  // namespace engine::detail
