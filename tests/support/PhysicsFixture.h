#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace test {

/// Writes every contact step its object hears as "<label>.<step>:<other object's name>".
class ContactLog final : public engine::Component {
public:
    ContactLog(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    float lastRelativeSpeed = 0.0f;

protected:
    void onTriggerEnter(engine::Collider& other) override { note("enter", other); }
    void onTriggerStay(engine::Collider& other) override { note("stay", other); }
    void onTriggerExit(engine::Collider& other) override { note("exit", other); }
    void onCollisionEnter(const engine::Collision& c) override {
        lastRelativeSpeed = c.relativeSpeed;
        journal_.push_back(label_ + ".collide:" + c.gameObject->name());
    }

private:
    void note(const char* step, engine::Collider& other) {
        journal_.push_back(label_ + "." + step + ":" + other.gameObject().name());
    }
    std::vector<std::string>& journal_;
    std::string label_;
};

/// A running engine with a physics world and helpers that build the smallest scenes.
struct PhysicsScene {
    engine::Engine engine;
    engine::PhysicsWorld& physics;

    PhysicsScene() : physics(engine.addSubsystem(std::make_unique<engine::PhysicsWorld>())) {}

    /// A static box (no Rigidbody) centred at `at`.
    engine::GameObject* box(const std::string& name, engine::Vec3 at, engine::Vec3 size,
                            bool trigger = false) {
        engine::GameObject* o = engine::GameObject::create(name);
        o->transform().setPosition(at);
        auto& c = o->addComponent<engine::BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    /// A box with a body.
    engine::GameObject* body(const std::string& name, engine::Vec3 at, engine::Vec3 size, bool kinematic,
                             float mass = 1.0f) {
        engine::GameObject* o = box(name, at, size);
        auto& rb = o->addComponent<engine::Rigidbody>();
        rb.setMass(mass);
        rb.setIsKinematic(kinematic);
        return o;
    }
    /// Flat ground whose top is at y = 0: 100 m wide, from z = -300 to z = 2700 (a long straight).
    engine::GameObject* ground() {
        engine::GameObject* o = engine::GameObject::create("ground");
        o->addComponent<engine::MeshCollider>().setMesh(
            {{-50, 0, -300}, {50, 0, -300}, {50, 0, 2700}, {-50, 0, 2700}}, {0, 2, 1, 0, 3, 2});
        return o;
    }
};

}  // namespace test
