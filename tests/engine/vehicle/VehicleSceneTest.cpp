/*
 * Loads a scene written as JSON through the scene loader and drives the bus it describes, which
 * ties together component fields, object references by path, physics and the vehicle. The test
 * writes the content to a temporary folder, installs the loader on an engine with a physics world,
 * loads scene 0 of the build list, lets the bus stand, then gives full throttle. What it reads
 * back shows both that the fields arrived and that the loaded bus works.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/engine/scene_io/TempContent.h"

using engine::GameObject;

// A bus, its wheels, ground and camera written as a designer would, loaded by the scene loader.
TEST(VehicleScene, BusFromASceneFileDrives) {
    // The wheels and the camera's target are given by path or name, so renaming an object here
    // means changing those fields too. The shell's underside is at 0.9 + 1.4 - 1.3 = 1.0, clear of
    // the ground at 0. Both ground triangles are wound so that their normals point up.
    test::TempContent content(
        {{"build.json", R"({"scenes": ["Road"]})"}, {"scenes/Road.json", R"({"objects": [
      {"name": "Ground", "components": [{"type": "MeshCollider", "fields": {
        "vertices": [[-100, 0, -100], [100, 0, -100], [100, 0, 400], [-100, 0, 400]],
        "indices": [0, 2, 1, 0, 3, 2]}}]},
      {"name": "Bus", "tag": "Player", "transform": {"position": [0, 0.9, 0]},
       "children": [
         {"name": "Shell", "transform": {"position": [0, 1.4, 0]},
          "components": [{"type": "BoxCollider", "fields": {"size": [2.5, 2.6, 11.5]}}]},
         {"name": "FL", "transform": {"position": [-1.05, 0.0, 3.2]}},
         {"name": "FR", "transform": {"position": [1.05, 0.0, 3.2]}},
         {"name": "RL", "transform": {"position": [-1.05, 0.0, -3.0]}},
         {"name": "RR", "transform": {"position": [1.05, 0.0, -3.0]}}],
       "components": [
         {"type": "Rigidbody", "fields": {"mass": 12000}},
         {"type": "VehicleController", "fields": {"mass": 12000, "speedUnit": "MilesPerHour",
           "wheels": ["Bus/FL", "Bus/FR", "Bus/RL", "Bus/RR"]}}]},
      {"name": "Camera", "components": [{"type": "ChaseCamera", "fields": {"target": "Bus", "cameraMode": "FirstPerson"}}]}
    ]})"}});
    engine::Log::setStdout(false);
    // Captures the log so that a failed load can print its last message in the ASSERT below. The
    // check for an empty log there keeps back() from being called on nothing.
    engine::Log::beginCapture();
    engine::Engine e;
    e.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    ASSERT_TRUE(engine::SceneLoader::install(e, content.dir()));
    ASSERT_TRUE(e.loadSceneNow(0)) << (engine::Log::captured().empty() ? "" : engine::Log::captured().back());
    engine::Log::endCapture();

    GameObject* bus = GameObject::find("Bus");
    ASSERT_NE(bus, nullptr);
    auto* v = bus->getComponent<engine::VehicleController>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->speedUnit(), engine::SpeedUnit::MilesPerHour);
    // An ASSERT because wheels are used by index further down, up to 3.
    ASSERT_EQ(v->wheels.size(), 4u);
    // A second without throttle lets the bus come to rest on its wheels before it has to pull
    // away.
    e.runSeconds(1.0f);
    v->setThrottle(1.0f);
    e.runSeconds(8.0f);
    EXPECT_GT(bus->transform().position().z, 15.0f);
    // speed() is in the unit set by the scene, speedKmh() is not: 50 km/h must read as about
    // 31.07.
    EXPECT_NEAR(v->speed(), v->speedKmh() * 0.621371f, 1e-3f);
    EXPECT_TRUE(v->wheelGrounded(0) && v->wheelGrounded(3));
    // The wheel models ride with the rig: still beside the bus, below its shell.
    const engine::Vec3 fl =
        bus->transform().inverseTransformPoint(GameObject::find("Bus/FL")->transform().position());
    // Measured in the bus's own space, so the numbers are those of the scene file however far the
    // bus has driven.
    EXPECT_NEAR(fl.x, -1.05f, 0.05f);
    EXPECT_NEAR(fl.z, 3.2f, 0.05f);
    auto* cam = GameObject::find("Camera")->getComponent<engine::ChaseCamera>();
    EXPECT_EQ(cam->cameraMode(), engine::ChaseCameraMode::FirstPerson);
}
