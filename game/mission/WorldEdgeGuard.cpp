/*
 * Watches the bus in play on each update and acts when its position is outside the world box. A
 * career level is failed through gamecond, while in the free ride putOnNearestLane finds the
 * closest point on the lane segments and sets the bus down there. The bus comes from the manager
 * registered in VehicleManager, so without one nothing is checked.
 */
#include "game/mission/WorldEdgeGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/VehicleManager.h"

void WorldEdgeGuard::describe(engine::Fields<WorldEdgeGuard>& fields) {
    fields.field("worldMin", &WorldEdgeGuard::worldMin)
        .field("worldMax", &WorldEdgeGuard::worldMax)
        .field("lanes", &WorldEdgeGuard::lanes)
        .field("liftHeight", &WorldEdgeGuard::liftHeight)
        .field("gamecond", &WorldEdgeGuard::gamecond)
        .field("levelFailReason", &WorldEdgeGuard::levelFailReason);
}

bool WorldEdgeGuard::inside(engine::Vec3 p) const {
    return p.x >= worldMin.x && p.x <= worldMax.x && p.y >= worldMin.y && p.y <= worldMax.y &&
           p.z >= worldMin.z && p.z <= worldMax.z;
}

void WorldEdgeGuard::onUpdate() {
    VehicleManager* vm = VehicleManager::vehicleManager;
    engine::GameObject* bus = vm ? vm->selectedVehicle : nullptr;
    // A level that is already done is left alone, so leaving the world can no longer fail it.
    if (!bus || !bus->activeInHierarchy() || (gamecond && gamecond->done)) return;
    const engine::Vec3 p = bus->transform().position();
    if (inside(p)) return;
    char line[120];
    std::snprintf(line, sizeof line, "bus left the world at %.1f %.1f %.1f", p.x, p.y, p.z);
    engine::log(line);
    if (ModeSelection::FreeMoode) {
        putOnNearestLane(*bus);
        return;
    }
    // The reason is written first, so it is in place when LevelFail runs.
    if (levelFailReason) levelFailReason->setText(kReason);
    if (gamecond) gamecond->LevelFail();
}

void WorldEdgeGuard::putOnNearestLane(engine::GameObject& bus) const {
    const engine::Vec3 p = bus.transform().position();
    float best = 1e30f;
    engine::Vec3 at = p, along = engine::Vec3::forward();
    // Points are taken in pairs, and a last point without a partner is ignored: 5 points give 2
    // segments.
    for (size_t i = 0; i + 1 < lanes.size(); i += 2) {
        const engine::Vec3 a = lanes[i], ab = lanes[i + 1] - lanes[i];
        const float len2 = ab.x * ab.x + ab.z * ab.z;
        // Skips segments shorter than about 1 mm on the ground plane, which would make the
        // division below blow up.
        if (len2 < 1e-6f) continue;
        // Projects the bus onto the segment as a fraction of its length. For a lane from (0, 0) to
        // (10, 0) in x and z and a bus at (4, 3), t is 40 / 100 = 0.4; a bus at x = 14 gives 1.4,
        // clamped to the lane's end.
        const float t = std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2, 0.0f, 1.0f);
        const engine::Vec3 q = a + ab * t;
        // Height is left out, so a bus that fell far below the ground still gets the lane nearest
        // in x and z. Squared distances are enough for comparing.
        const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (d < best) {
            best = d;
            at = q;
            along = ab;
        }
    }
    // The starting value is still there only if no segment was usable; the bus then stays where it
    // is.
    if (best == 1e30f) {
        engine::Log::error(gameObject().path() + ": no lanes to put the bus back on");
        return;
    }
    // The angle is measured from the z axis toward x: a lane along +z gives 0 degrees, one along
    // +x gives 90.
    const float yaw = std::atan2(along.x, along.z) * engine::kRadToDeg;
    bus.transform().setPositionAndRotation(at + engine::Vec3::up() * liftHeight,
                                           engine::Quat::euler({0, yaw, 0}));
    if (auto* body = bus.getComponent<engine::Rigidbody>()) {
        // Without this the bus would keep the speed and spin it had when it left the world.
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}
