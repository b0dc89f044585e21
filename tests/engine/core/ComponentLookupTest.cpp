#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using engine::Component;
using engine::Engine;
using engine::GameObject;

namespace {

// A hierarchy with the shapes that make a cast more than a type check: a shared base, an
// interface that is not a component, and a class whose Component part is not its first base.
class Part : public Component {};
class Wheel final : public Part {};
class Door final : public Part {};
class Pressable {
public:
    virtual ~Pressable() = default;
    int presses = 0;
};
class Pedal final : public Component, public Pressable {};
class Lever final : public Pressable, public Component {
public:
    int length = 3;
};

class Counter final : public engine::Subsystem {};
class Clock final : public engine::Subsystem {};

}  // namespace

// Every class asked for, of every component, twice (the second answer is the remembered one):
// the same pointer dynamic_cast gives, including null for what the component is not.
TEST(ComponentLookup, CastAgreesWithDynamicCastForEveryShapeOfClass) {
    Engine e;
    GameObject* o = GameObject::create("o");
    Component* all[] = {&o->addComponent<Wheel>(), &o->addComponent<Door>(), &o->addComponent<Pedal>(),
                        &o->addComponent<Lever>()};
    for (int round = 0; round < 2; ++round) {
        for (Component* c : all) {
            SCOPED_TRACE(c->typeName());
            EXPECT_EQ(engine::componentCast<Part>(c), dynamic_cast<Part*>(c));
            EXPECT_EQ(engine::componentCast<Wheel>(c), dynamic_cast<Wheel*>(c));
            EXPECT_EQ(engine::componentCast<Pressable>(c), dynamic_cast<Pressable*>(c));
            EXPECT_EQ(engine::componentCast<Lever>(c), dynamic_cast<Lever*>(c));
            EXPECT_EQ(engine::componentCast<const Pedal>(static_cast<const Component*>(c)),
                      dynamic_cast<const Pedal*>(c));
            EXPECT_EQ(engine::componentCast<Component>(c), c);
        }
    }
    EXPECT_EQ(engine::componentCast<Part>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(o->getComponent<Lever>()->length, 3);  // the offset lands on the real object
}

TEST(ComponentLookup, GetComponentFindsBasesAndInterfaces) {
    Engine e;
    GameObject* o = GameObject::create("o");
    GameObject* child = GameObject::create("child", o);
    auto& door = o->addComponent<Door>();
    auto& lever = o->addComponent<Lever>();
    auto& wheel = child->addComponent<Wheel>();
    EXPECT_EQ(o->getComponent<Part>(), &door);
    EXPECT_EQ(o->getComponent<Pressable>(), static_cast<Pressable*>(&lever));
    EXPECT_EQ(o->getComponent<Pedal>(), nullptr);
    EXPECT_EQ(o->getComponents<Part>(), std::vector<Part*>{&door});
    EXPECT_EQ(o->getComponentsInChildren<Part>(), (std::vector<Part*>{&door, &wheel}));
    EXPECT_EQ(child->getComponentInParent<Pressable>(), static_cast<Pressable*>(&lever));

    o->destroyComponent(door);
    e.runFrames(1);
    EXPECT_EQ(o->getComponent<Part>(), nullptr);
    EXPECT_EQ(o->getComponentInChildren<Part>(), &wheel);
    EXPECT_EQ(o->getComponent<Pressable>(), static_cast<Pressable*>(&lever));
}

TEST(ComponentLookup, SubsystemAddedAfterAnAskIsFound) {
    Engine e;
    EXPECT_EQ(e.subsystem<Counter>(), nullptr);
    auto& counter = e.addSubsystem(std::make_unique<Counter>());
    EXPECT_EQ(e.subsystem<Counter>(), &counter);
    EXPECT_EQ(e.subsystem<Clock>(), nullptr);
    auto& clock = e.addSubsystem(std::make_unique<Clock>());
    EXPECT_EQ(e.subsystem<Clock>(), &clock);
    EXPECT_EQ(e.subsystem<engine::Subsystem>(), &counter);  // the first that is one
}
