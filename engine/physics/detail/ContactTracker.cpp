/*
 * Turns Bullet's contact manifolds into trigger and collision events for game objects. After each
 * step, gather lists the touching collider pairs in id order, compare walks that list against the
 * previous step's and queues the differences, and drain delivers them. When a collider leaves the
 * world, leave queues its trigger exits without waiting for a step. The dispatcher here saves work
 * earlier on, by leaving alone pairs in which neither object moved. Handlers may change the world
 * while events are delivered, so records are checked for being alive and events queued meanwhile
 * join the running loop.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Contact points closer than this count as touching (metres; Bullet keeps points up to 2 cm
// apart in its manifolds, which are not contacts yet).
constexpr btScalar kTouchDistance = 0.001f;

}  // namespace

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* config, const std::int64_t& step)
    : btCollisionDispatcher(config), step_(step) {
    setNearCallback(&ContactDispatcher::nearCallback);
}

bool ContactDispatcher::resting(const btCollisionObject& o) const {
    // An object placed for step 12 is tested in step 12 and rests from 13 on. One without an owner
    // is never resting, nor is anything on a simulated body.
    const ObjectOwner* w = ownerOf(o);
    return w && w->placedStep < step_ && !isSimulated(bodyOf(*w));
}

void ContactDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    // The cast holds because only ContactDispatcher's constructor installs this callback.
    const auto& self = static_cast<const ContactDispatcher&>(dispatcher);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Nothing moved since the last test: the same test would find the same points.
    if (pair.m_algorithm && self.resting(*o0) && self.resting(*o1)) return;
    defaultNearCallback(pair, dispatcher, info);
}

void ContactTracker::afterStep() {
    gather();
    compare();
    drain();
}

// This step's touching_ pairs into `gathered_`, sorted by (a->id, b->id), their points_ in
// `points_`, sorted the same way and in Bullet's order within a pair.
void ContactTracker::gather() {
    points_.clear();
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Distance is negative when shapes overlap: -0.01 and 0.0005 count as touching, 0.005
            // does not.
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderRec* c0 = colliderOf(*m->getBody0(), pt.m_index0);
            ColliderRec* c1 = colliderOf(*m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !layersMeet(*c0, *c1)) continue;
            // Parts of one body, such as its trigger and its own solid colliders, do not report
            // each other.
            if (c0->attached && c0->attached == c1->attached) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Solid contacts need a simulated body on at least one side; triggers also notice
            // kinematic ones.
            if (!trigger && !isSimulated(c0->attached) && !isSimulated(c1->attached)) continue;
            // The lower id becomes `a`, so a pair looks the same from step to step whichever way
            // round Bullet holds it.
            const bool swap = c1->id < c0->id;
            Point p;
            p.a = swap ? c1 : c0;
            p.b = swap ? c0 : c1;
            p.trigger = trigger;
            p.seq = static_cast<std::uint32_t>(points_.size());
            // m_normalWorldOnB points_ from body 1 toward body 0.
            p.contact.point = fromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            // Either way round, the point lies on b's surface and the normal runs from b toward a.
            p.contact.normal = fromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
            p.contact.separation = pt.getDistance();
            points_.push_back(p);
        }
    }
    // std::sort is not stable, so seq breaks ties to keep Bullet's order within a pair.
    std::sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) {
        if (x.a->id != y.a->id) return x.a->id < y.a->id;
        return x.b->id != y.b->id ? x.b->id < y.b->id : x.seq < y.seq;
    });
    gathered_.clear();
    for (std::uint32_t k = 0; k < points_.size(); ++k) {
        const Point& p = points_[k];
        // Sorting has made equal pairs adjacent. Points of pairs (4,9), (4,9), (5,6) become two
        // touches: first 0 with count 2, and first 2 with count 1.
        if (!gathered_.empty() && gathered_.back().a == p.a && gathered_.back().b == p.b) {
            ++gathered_.back().count;
            continue;
        }
        gathered_.push_back(Touch{p.a, p.b, p.trigger, k, 1});
    }
}

// A new solid touch's points_ as `a` hears them (triggers have none).
std::vector<ContactPoint> ContactTracker::contactsOf(const Touch& t) const {
    std::vector<ContactPoint> out;
    if (t.trigger) return out;
    out.reserve(t.count);
    // `first` indexes the points_ of the latest gather, so this is valid for touches just
    // gathered, not for those kept from an earlier step.
    for (std::uint32_t k = t.first; k < t.first + t.count; ++k) out.push_back(points_[k].contact);
    return out;
}

// Queues the enters, stays, exits and collisions between the last step's pairs and
// `gathered_`, which then becomes `touching_`.
void ContactTracker::compare() {
    auto less = [](const Touch& x, const Touch& y) {
        return x.a->id != y.a->id ? x.a->id < y.a->id : x.b->id < y.b->id;
    };
    const std::vector<Touch>& now = gathered_;
    // Merges two lists sorted the same way. For triggers, (1,2), (3,4) before and (3,4), (3,7) now
    // give an exit, a stay and an enter. Solid pairs report only their first touch.
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < now.size()) {
        if (j == now.size() || (i < touching_.size() && less(touching_[i], now[j]))) {
            if (touching_[i].trigger) queue_.push_back(Event{Kind::Exit, touching_[i].a, touching_[i].b});
            ++i;
        } else if (i == touching_.size() || less(now[j], touching_[i])) {
            if (now[j].trigger)
                queue_.push_back(Event{Kind::Enter, now[j].a, now[j].b});
            else
                queue_.push_back(Event{Kind::Collide, now[j].a, now[j].b, false, contactsOf(now[j])});
            ++j;
        } else {
            if (now[j].trigger) queue_.push_back(Event{Kind::Stay, now[j].a, now[j].b});
            ++i;
            ++j;
        }
    }
    touching_.swap(gathered_);
}

void ContactTracker::drain() {
    // A handler that removes a collider can lead back here through leave. The outer loop rereads
    // the queue's size, so it delivers the added events in order.
    if (delivering_) return;
    delivering_ = true;
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because a handler may grow queue_ and move its elements.
        Event e = queue_[i];
        deliver(e);
    }
    queue_.clear();
    delivering_ = false;
}

void ContactTracker::deliver(const Event& e) {
    // Forced events are exits from leave, whose collider may already be marked not alive.
    if (!e.forced && (!e.a->alive || !e.b->alive)) return;
    if (e.kind == Kind::Collide) {
        collide(*e.a, *e.b, e.contacts, false);
        // Checked again, since the first side's handler may have removed either collider.
        if (e.a->alive && e.b->alive) collide(*e.b, *e.a, e.contacts, true);
        return;
    }
    send(*e.a, *e.b, e.kind);
    send(*e.b, *e.a, e.kind);
}

GameObject* ContactTracker::carrier(const ColliderRec& self) {
    if (!self.attached || !self.attached->alive) return nullptr;
    GameObject* o = &self.attached->component->gameObject();
    // Null when the body sits on the collider's own object, which would otherwise hear each event
    // twice.
    return o == &self.component->gameObject() ? nullptr : o;
}

void ContactTracker::send(ColliderRec& self, ColliderRec& other, Kind kind) {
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

Vec3 ContactTracker::velocityOf(const ColliderRec& c) {
    return c.attached && c.attached->body ? fromBt(c.attached->velocityBefore) : Vec3{};
}

void ContactTracker::collide(ColliderRec& self, ColliderRec& other,
                             const std::vector<ContactPoint>& contactsOfA, bool selfIsB) {
    Collision col;
    col.collider = other.component;
    col.gameObject = &other.component->gameObject();
    col.rigidbody = other.attached && other.attached->alive ? other.attached->component : nullptr;
    // Velocity of the other as seen from self: moving at +10 along x into something still gives
    // -10 and a speed of 10.
    col.relativeVelocity = velocityOf(other) - velocityOf(self);
    col.relativeSpeed = col.relativeVelocity.length();
    col.contacts = contactsOfA;
    // The stored normals point toward a; flipped for b, they point toward whichever side is
    // listening.
    if (selfIsB)
        for (ContactPoint& p : col.contacts) p.normal = -p.normal;
    GameObject* targets[2] = {&self.component->gameObject(), carrier(self)};
    for (GameObject* t : targets)
        if (t && !t->destroyed()) t->sendCollisionEnter(col);
}

// A collider leaves the world: whoever it was inside hears the exit.
void ContactTracker::leave(ColliderRec& r) {
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->a != &r && it->b != &r) {
            ++it;
            continue;
        }
        if (it->trigger) queue_.push_back(Event{Kind::Exit, it->a, it->b, true});
        // Erasing keeps the sorted order compare needs, prevents a second exit next step, and
        // leaves no pointer to a record that a flush will free.
        it = touching_.erase(it);
    }
    // Delivered only after the loop, so handlers cannot alter touching_ while it is being walked.
    drain();
}

}  // namespace engine::detail
