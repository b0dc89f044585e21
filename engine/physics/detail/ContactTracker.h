#pragma once
// Private to engine/physics: the contacts of each step, compared with the step before, and
// their delivery to the objects.

#include <cstdint>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

/// The dispatcher of the world's narrow phase. A pair of objects neither of which is simulated
/// nor was placed since the pair was last tested keeps the contact points it had instead of
/// being tested again (parked cars' zones resting on the ground, every step).
class ContactDispatcher final : public btCollisionDispatcher {
public:
    /// `step` is the physics step being taken (see ObjectOwner::placedStep).
    ContactDispatcher(btCollisionConfiguration* config, const std::int64_t& step);

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    [[nodiscard]] bool resting(const btCollisionObject& o) const;

    const std::int64_t& step_;
};

/// Reads the touching pairs out of the dispatcher's manifolds after each step (points closer
/// than a millimetre), compares them with the last step's and delivers trigger enter, stay and
/// exit and collision enter, ordered by the pair's colliders' enable order. Its buffers are
/// kept from step to step: a step allocates nothing once they held the most contacts of the run
/// (a collision's own list of points aside).
class ContactTracker {
public:
    explicit ContactTracker(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    /// After a step: gathers, compares and delivers.
    void afterStep();
    /// A collider leaves the world: whoever it was inside hears the exit at once (or right after
    /// the deliveries already queued, when called inside one).
    void leave(ColliderRec& r);

private:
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
        std::uint32_t first = 0;  // its run in `points_` (this step's touches only)
        std::uint32_t count = 0;
    };
    enum class Kind { Enter, Stay, Exit, Collide };
    struct Event {
        Kind kind;
        ColliderRec* a;
        ColliderRec* b;
        bool forced = false;  // an exit for a collider that just left the world
        std::vector<ContactPoint> contacts;
    };

    void gather();
    void compare();
    void drain();
    void deliver(const Event& e);
    [[nodiscard]] std::vector<ContactPoint> contactsOf(const Touch& t) const;
    static GameObject* carrier(const ColliderRec& self);
    static void send(ColliderRec& self, ColliderRec& other, Kind kind);
    static Vec3 velocityOf(const ColliderRec& c);
    static void collide(ColliderRec& self, ColliderRec& other, const std::vector<ContactPoint>& contactsOfA,
                        bool selfIsB);
    static bool layersMeet(const ColliderRec& a, const ColliderRec& b) {
        return (a.mask & b.layerBit) && (b.mask & a.layerBit);
    }

    btCollisionDispatcher& dispatcher_;
    std::vector<Point> points_;
    std::vector<Touch> touching_;  // sorted by (a->id, b->id): the pairs of the last step
    std::vector<Touch> gathered_;  // the pairs of this step, before they become `touching_`
    std::vector<Event> queue_;
    bool delivering_ = false;
};

}  // namespace engine::detail
