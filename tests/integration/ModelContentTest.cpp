/*
 * Loads the shipped models by name and checks the promises the rest of the game relies on: part
 * names, lamps that start off, materials and measurements. Each test places a model through one
 * helper, which reads it from the library and instantiates it without a parent, and then looks
 * parts up by path. The fixture points the class-wide library at the content folder before each
 * test and clears it afterwards, so no test sees models cached by another.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene_io/SceneLoader.h"

namespace {

using engine::GameObject;

GameObject* place(const std::string& name) {
    // A missing model is recorded as a failure and comes back as null, so each caller asserts on
    // the result before it looks up parts.
    std::shared_ptr<const engine::ModelAsset> asset = engine::ModelLibrary::get(name);
    EXPECT_NE(asset, nullptr) << name;
    return asset ? engine::ModelLibrary::instantiate(*asset, nullptr) : nullptr;
}

class ModelContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ModelLibrary::setFolder(engine::SceneLoader::defaultContentDir() + "/models");
    }
    void TearDown() override { engine::ModelLibrary::clear(); }
    engine::Engine engine;
};

// The names the level, the vehicle rig and the animations find the parts by.
TEST_F(ModelContent, EveryBusHasItsNamedPartsGlassAndLampsThatStartOff) {
    std::set<size_t> shapes;
    for (const char* name :
         {"bus_city_classic", "bus_metro_blue", "bus_green_line", "bus_express_red", "bus_night_liner"}) {
        GameObject* bus = place(name);
        ASSERT_NE(bus, nullptr) << name;
        for (const char* part :
             {"body", "roof", "stripe", "window_left", "window_right", "windshield", "rear_window",
              "door_front", "door_rear", "wheel_front_left", "wheel_front_right", "wheel_rear_left",
              "wheel_rear_right", "headlights/left", "taillights/right", "seats", "mirror_left",
              "mirror_right", "destination_sign"})
            EXPECT_NE(bus->findChild(part), nullptr) << name << ": " << part;
        // activeSelf reads the lamp's own switch, so a lamp left on in the model is caught
        // whatever its parents' state.
        for (const char* lamp : {"indicator_left", "indicator_right", "hazard_lights", "brake_lights"})
            EXPECT_FALSE(bus->findChild(lamp)->activeSelf()) << name << ": " << lamp;
        EXPECT_LT(bus->findChild("windshield")->getComponent<engine::MeshRenderer>()->material().color.a,
                  0.9f)
            << name << ": the windscreen is see-through";
        EXPECT_GT(
            bus->findChild("headlights/left")->getComponent<engine::MeshRenderer>()->material().emission.r,
            0.5f)
            << name << ": head lamps glow";
        // Wheels sit at the rig's track (2.1 m) inside the body's 2.55 m.
        EXPECT_NEAR(bus->findChild("wheel_rear_right")->transform().localPosition().x, 1.05f, 1e-3f) << name;
        // Asks the library again instead of the placed object, since the count belongs to the
        // asset.
        shapes.insert(engine::ModelLibrary::get(name)->triangleCount());
    }
    EXPECT_EQ(shapes.size(), 5u) << "the five buses differ in shape, not only in colour";
}

TEST_F(ModelContent, CarsAndPeopleAreArticulatedAsTheirAnimationsExpect) {
    for (const char* name : {"car_hatch", "car_saloon", "car_van"}) {
        GameObject* car = place(name);
        ASSERT_NE(car, nullptr) << name;
        for (const char* part :
             {"body", "cabin", "windows", "wheel_front_left", "wheel_rear_right", "headlights"})
            EXPECT_NE(car->findChild(part), nullptr) << name << ": " << part;
        EXPECT_FALSE(car->findChild("brake_lights")->activeSelf()) << name;
    }
    for (const char* name : {"person_a", "person_b", "person_c"}) {
        GameObject* person = place(name);
        ASSERT_NE(person, nullptr) << name;
        EXPECT_EQ(person->name(), "Passenger") << "the walk tracks start at Passenger/";
        // A slash walks down a level: the knee has to be a child of the leg, so that it swings
        // with it.
        for (const char* part : {"head", "torso", "arm_left", "arm_right", "leg_left/knee", "leg_right/knee"})
            EXPECT_NE(person->findChild(part), nullptr) << name << ": " << part;
        EXPECT_FLOAT_EQ(engine::ModelLibrary::get(name)->height, 1.75f) << name;
    }
}

}  // namespace
