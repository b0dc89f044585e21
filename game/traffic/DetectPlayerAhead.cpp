#include "game/traffic/DetectPlayerAhead.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/physics/Physics.h"

namespace {

// Shortest decimal text that reads back as the same float: "8", "3.5", "0".
std::string decimal(float value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

}  // namespace

void DetectPlayerAhead::describe(engine::Fields<DetectPlayerAhead>& fields) {
    fields.field("left", &DetectPlayerAhead::left)
        .field("right", &DetectPlayerAhead::right)
        .field("center", &DetectPlayerAhead::center)
        .field("prevspeed", &DetectPlayerAhead::prevspeed)
        .field("playerdetected", &DetectPlayerAhead::playerdetected);
}

void DetectPlayerAhead::onStart() {
    if (const auto* agent = getComponent<engine::NavAgent>()) prevspeed = agent->speed();
}

void DetectPlayerAhead::setPathSpeed(float metresPerSecond) const {
    if (auto* mover = getComponent<engine::PathMover>()) mover->changeSpeed(metresPerSecond);
}

bool DetectPlayerAhead::sense(engine::GameObject* sensor) {
    if (!sensor) return false;
    const engine::Transform& t = sensor->transform();
    hit = engine::Physics::raycast(t.position(), t.forward(), kSensorRange);
    return hit && !playerdetected;
}

bool DetectPlayerAhead::busOutOfReach() const {
    if (playerdetected) return false;  // it stands for the bus: resume() must run when it goes
    // Anything else the sensors hit only puts the car back to its cruising speed: a no-op
    // when it cruises already.
    const auto* agent = getComponent<engine::NavAgent>();
    if (!agent || agent->speed() != prevspeed) return false;
    const engine::GameObject* bus = engine::GameObject::findWithTag("Player");
    if (!bus) return true;
    const engine::Vec3 d = bus->transform().position() - transform().position();
    return d.lengthSquared() > kBusReachMetres * kBusReachMetres;
}

void DetectPlayerAhead::onUpdate() {
    // The three rays are most of a traffic car's frame, and they matter only near the bus.
    if (busOutOfReach()) {
        hit.reset();
        return;
    }
    if (sense(center) || sense(left) || sense(right))
        judge();
    else if (playerdetected)
        resume();
}

void DetectPlayerAhead::judge() {
    if (hit->bodyObject && hit->bodyObject->compareTag("Player")) {
        playerdetected = true;
        setPathSpeed(0.0f);
    } else {
        setPathSpeed(prevspeed);
    }
}

void DetectPlayerAhead::resume() {
    playerdetected = false;
    const auto* agent = getComponent<engine::NavAgent>();
    engine::log("speeeeed : " + decimal(agent ? agent->speed() : 0.0f));
    setPathSpeed(prevspeed);
}

float DetectPlayerAhead::resumeSpeed(engine::GameObject& car) {
    auto* agent = car.getComponentInParent<engine::NavAgent>();
    if (agent && agent->speed() > 0.0f) return agent->speed();
    if (auto* cruise = car.getComponentInParent<DetectPlayerAhead>()) return cruise->prevspeed;
    return agent ? agent->speed() : 0.0f;
}
