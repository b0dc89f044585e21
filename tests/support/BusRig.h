#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/support/PhysicsFixture.h"

namespace test {

/// A 12-tonne city bus with the controller's default tuning, standing on flat ground, facing +Z.
struct BusRig : PhysicsScene {
    engine::GameObject* bus = nullptr;
    engine::VehicleController* controller = nullptr;
    engine::Rigidbody* rb = nullptr;

    explicit BusRig(engine::Vec3 at = {0, 0.9f, 0}) {
        ground();
        bus = engine::GameObject::create("bus");
        bus->setTag("Player");
        bus->transform().setPosition(at);
        engine::GameObject* shell = engine::GameObject::create("shell", bus);
        shell->transform().setLocalPosition({0, 1.4f, 0});
        shell->addComponent<engine::BoxCollider>().setSize({2.5f, 2.6f, 11.5f});
        rb = &bus->addComponent<engine::Rigidbody>();
        controller = &bus->addComponent<engine::VehicleController>();
        engine.runSeconds(1.0f);  // settle on the springs
    }

    [[nodiscard]] float kmh() const { return controller->forwardSpeed() * 3.6f; }
    /// Runs fixed steps until `done` or `maxSeconds`; returns the seconds it took.
    template <class F>
    float runUntil(F done, float maxSeconds) {
        float t = 0.0f;
        while (!done() && t < maxSeconds) {
            engine.runFrames(1);
            t += engine::Time::kFixedDeltaTime;
        }
        return t;
    }
};

}  // namespace test
