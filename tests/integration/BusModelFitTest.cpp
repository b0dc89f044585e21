/*
 * Loads a level scene with the bus in it and measures, in the bus's own frame, whether doors,
 * cockpit camera and a passenger's pose agree with the bus model. The fixture starts a career,
 * installs the content, loads the scene, runs two frames and then looks up the bus. Each test
 * advances the same engine by hand, so animations move only while frames are run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/mission/PassengerController.h"
#include "tests/support/CareerStart.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kLevelScene = 5;

/// The shipped level with the bus in play: its model, the level's door leaves and cameras
/// must fit one another.
struct BusModelFit : ::testing::Test {
    // Must stay the first member: the two references below are initialised from it in declaration
    // order, and the subsystems are handed over to it.
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    engine::ui::UiSystem& ui = engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    GameObject* bus = nullptr;

    // A fatal assertion here makes gtest skip the test body, which is why the tests use the bus
    // without a null check.
    void SetUp() override {
        test::startCareer(1, 5);
        ASSERT_TRUE(engine::SceneLoader::install(engine, engine::SceneLoader::defaultContentDir()));
        ASSERT_TRUE(engine.loadSceneNow(kLevelScene));
        engine.runFrames(2);
        bus = GameObject::findWithTag("Player");
        ASSERT_NE(bus, nullptr);
    }
    // A point of the bus model's part `part`, in the bus's own frame, lowest or highest in y.
    [[nodiscard]] float partY(const char* part, bool top) const {
        GameObject* o = bus->findChild(std::string("Body/Bus/") + part);
        // EXPECT and a plain return, because gtest's fatal assertions need a function returning
        // void. A missing part thus fails the test but still yields 0.
        EXPECT_NE(o, nullptr) << part;
        if (!o) return 0.0f;
        const auto mesh = o->getComponent<engine::MeshRenderer>()->meshData();
        // Starts beyond any real height so that the first vertex replaces it; a mesh with no
        // vertices would return this start value.
        float y = top ? -1e9f : 1e9f;
        for (const Vec3& p : mesh->positions) {
            // Goes through world space and back, so the bus's place and heading in the level don't
            // affect the result.
            const float at = bus->transform().inverseTransformPoint(o->transform().transformPoint(p)).y;
            y = top ? std::max(y, at) : std::min(y, at);
        }
        return y;
    }
};

}  // namespace

TEST_F(BusModelFit, DoorLeavesOpenAndCloseInTheModelsDoorwaysNotAtTheBussMiddle) {
    for (const char* name : {"DoorFront", "DoorRear"}) {
        GameObject* leaf = bus->findChild(std::string("Doors/") + name + "/Leaf");
        ASSERT_NE(leaf, nullptr) << name;
        // The std::string makes this compare characters; two bare literals would compare
        // addresses.
        GameObject* doorway = bus->findChild(std::string("Body/Bus/") +
                                             (name == std::string("DoorFront") ? "door_front" : "door_rear"));
        ASSERT_NE(doorway, nullptr) << name;
        const float shutZ = bus->transform().inverseTransformPoint(leaf->transform().position()).z;
        const float wayZ = bus->transform().inverseTransformPoint(doorway->transform().position()).z;
        // Half of the 1.2 m opening: a doorway at z 3.0 wants the shut leaf between 3.55 and 3.65.
        EXPECT_NEAR(shutZ, wayZ + 0.6f, 0.05f)
            << name << ": the shut leaf fills the doorway (1.2 m from its front)";
        auto* animator = leaf->getComponent<engine::Animator>();
        // The opposite flag is cleared first, here and when closing, so that both are never on
        // together.
        animator->setBool("doorclose", false);
        animator->setBool("dooropen", true);
        engine.runSeconds(1.0f);
        const Vec3 open = bus->transform().inverseTransformPoint(leaf->transform().position());
        EXPECT_NEAR(open.z, shutZ - 1.1f, 0.05f) << name << ": slid back along the body from its own doorway";
        EXPECT_GT(open.x, 1.35f) << name << ": outside the body";
        animator->setBool("dooropen", false);
        animator->setBool("doorclose", true);
        engine.runSeconds(1.0f);
        EXPECT_NEAR(bus->transform().inverseTransformPoint(leaf->transform().position()).z, shutZ, 0.05f)
            << name;
    }
}

TEST_F(BusModelFit, TheCockpitEyeLooksOutThroughTheWindscreenOverTheDashboard) {
    auto* chase = GameObject::find("MainCamera")->getComponent<engine::ChaseCamera>();
    ASSERT_NE(chase, nullptr);
    const Vec3 eye = chase->cockpitOffset;
    // With edges at 1.5 and 2.7, the eye has to lie above 1.5 and below 2.304.
    const float low = partY("windshield", false), high = partY("windshield", true);
    EXPECT_GT(eye.y, low) << "above the windscreen's lower edge";
    // A seated driver's eye is in the lower part of the glass: above it the view is the header.
    EXPECT_LT(eye.y, low + (high - low) * 0.67f) << "well below its upper edge";
    GameObject* dash = bus->findChild("Cockpit/Dashboard/Panel");
    ASSERT_NE(dash, nullptr);
    // Adds half the height to the panel's position, which counts on the panel being centred on its
    // origin. A centre at 1.2 and a height of 0.4 give a top of 1.4, so the eye must be above 1.6.
    const float dashTop = bus->transform().inverseTransformPoint(dash->transform().position()).y +
                          dash->getComponent<engine::MeshRenderer>()->size().y * 0.5f;
    EXPECT_GT(eye.y, dashTop + 0.2f) << "the driver sees over his dashboard";
}

TEST_F(BusModelFit, APassengerWhoReachesHisSeatSitsDownWithHisThighsForward) {
    PassengerController* p = nullptr;
    engine::World::current().forEachObject([&](GameObject& o) {
        // Keeps the first match; a tagged object without the controller leaves p null and the
        // search goes on.
        if (!p && o.compareTag("passenger")) p = o.getComponent<PassengerController>();
    });
    ASSERT_NE(p, nullptr);
    p->ActiveNow = true;
    p->MoveNow(true);
    engine.runFrames(20);
    auto* animator = p->gameObject().getComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The walk has to be running before SitNow, as the case tested is sitting down while "iswalk"
    // is still on.
    EXPECT_EQ(animator->currentStateName(), "walk");
    p->SitNow();  // the seat point's event: "issit" on, "iswalk" left as it was
    engine.runSeconds(1.0f);
    EXPECT_EQ(animator->currentStateName(), "sit");
    GameObject* leg = animator->gameObject().findChild("Passenger/leg_left");
    ASSERT_NE(leg, nullptr);
    // Turns the leg's downward axis by its local rotation. Unrotated it has z 0, a quarter turn
    // forward gives 1, and 0.95 allows about 18 degrees off straight ahead.
    const Vec3 thigh = leg->transform().localRotation() * Vec3{0, -1, 0};
    EXPECT_GT(thigh.z, 0.95f) << "the thigh points forward, not down";
}
