#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using engine::Component;
using engine::GameObject;
using engine::detail::FramePhases;

namespace {

int calls = 0;

struct Idle : Component {};
struct PublicUpdate : Component {
    void onUpdate() override { ++calls; }
};
struct PrivateLate : Component {
private:
    void onLateUpdate() override { ++calls; }
};
struct ProtectedFixed : Component {
protected:
    void onFixedUpdate() override { ++calls; }
};
// Overrides come down from an intermediate class.
struct FromBase : PublicUpdate {};

}  // namespace

// The world skips only the frame steps a class certainly does not override; an override it
// cannot see (private, protected) is still called.
TEST(FramePhases, EveryOverrideIsCalledAndOnlyIdleStepsAreSkipped) {
    EXPECT_EQ(FramePhases::of<Idle>(), 0);
    EXPECT_EQ(FramePhases::of<PublicUpdate>(), FramePhases::kUpdate);
    EXPECT_EQ(FramePhases::of<FromBase>(), FramePhases::kUpdate);
    EXPECT_NE(FramePhases::of<PrivateLate>() & FramePhases::kLateUpdate, 0);
    EXPECT_NE(FramePhases::of<ProtectedFixed>() & FramePhases::kFixedUpdate, 0);

    engine::Engine e;
    GameObject* o = GameObject::create("o");
    o->addComponent<Idle>();
    o->addComponent<PublicUpdate>();
    o->addComponent<PrivateLate>();
    o->addComponent<ProtectedFixed>();
    o->addComponent<FromBase>();
    calls = 0;
    e.runFrames(1);  // one fixed step, one update, one late update each
    EXPECT_EQ(calls, 4);
    GameObject::destroy(o);
    e.runFrames(1);
    calls = 0;
    e.runFrames(1);
    EXPECT_EQ(calls, 0) << "destroyed components leave every step's list";
}

// Components the scene loader makes by type name are sorted the same way.
struct LoaderMade : Component {
    void onUpdate() override { ++calls; }
};
ENGINE_REGISTER_COMPONENT(LoaderMade);

TEST(FramePhases, ComponentsMadeByTypeNameAreUpdated) {
    engine::Engine e;
    const engine::ComponentType* t = engine::ComponentRegistry::find("LoaderMade");
    ASSERT_NE(t, nullptr);
    GameObject::create("o")->addComponent(t->create());
    calls = 0;
    e.runFrames(2);
    EXPECT_EQ(calls, 2);
}
