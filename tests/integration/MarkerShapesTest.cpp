// Nothing in the level is told by colour alone: each kind of map icon has its own shape and a
// label, and a signal's red lamp has another shape than its green one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/minimap/MapIcon.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene_io/SceneLoader.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kLevel = 5;

// Assembles the whole game without a window and loads the level, so the tests inspect the objects
// the shipped scene really creates.
class MarkerShapes : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::openInMemory();
        engine::Log::setStdout(false);
        ModeSelection::FreeMoode = false;
        // The level reads its number and vehicle from the prefs, so both are set before the scene
        // is loaded.
        PrefKeys::levelno.set(1);
        PrefKeys::vehicle.set(0);
        app::RuntimeDef def;
        def.windowed = false;
        def.contentDir = engine::SceneLoader::defaultContentDir();
        def.dataDir = data.path();
        ASSERT_TRUE(app::assembleRuntime(eng, def));
        ASSERT_TRUE(eng.loadSceneNow(kLevel));
        eng.runFrames(1);
    }
    void TearDown() override {
        // The runtime comes down while the prefs are still open, so services that save on the way
        // out have somewhere to write.
        app::disassembleRuntime();
        engine::Prefs::close();
    }
    test::TempFolder data;
    engine::Engine eng;
};

}  // namespace

TEST_F(MarkerShapes, EveryKindOfMapIconHasItsOwnShapeAndALabel) {
    // Both directions are needed for a one-to-one match. If two labels shared shape 2, each would
    // still have a single shape in shapesOf, and only labelsOf[2], holding two labels, would show
    // it.
    std::map<std::string, std::set<int>> shapesOf;  // label → shapes
    std::map<int, std::set<std::string>> labelsOf;  // shape → labels
    for (const auto& root : eng.world().roots())
        for (const engine::MapIcon* icon : root->getComponentsInChildren<engine::MapIcon>(true)) {
            EXPECT_FALSE(icon->label().empty()) << icon->gameObject().path() << " is told by colour alone";
            shapesOf[icon->label()].insert(static_cast<int>(icon->shape()));
            labelsOf[static_cast<int>(icon->shape())].insert(icon->label());
        }
    EXPECT_GE(shapesOf.size(), 3u) << "pick-up, drop-off and fuel at least";
    for (const auto& [label, shapes] : shapesOf)
        EXPECT_EQ(shapes.size(), 1u) << label << " has several shapes";
    for (const auto& [shape, labels] : labelsOf)
        EXPECT_EQ(labels.size(), 1u) << "shape " << shape << " stands for " << labels.size() << " kinds";
}

TEST_F(MarkerShapes, ASignalsRedAndGreenLampsDifferInShape) {
    std::set<int> red, green;
    for (const auto& root : eng.world().roots())
        for (const engine::MeshRenderer* lamp : root->getComponentsInChildren<engine::MeshRenderer>(true)) {
            const std::string& name = lamp->gameObject().name();
            const engine::GameObject* arm = lamp->gameObject().parent();
            // rfind with position 0 is a starts-with test, so any parent whose name begins with
            // Arm counts. Root objects have no parent and are passed over.
            if (!arm || arm->name().rfind("Arm", 0) != 0) continue;  // a lamp of a signal's arm
            if (name == "Red") red.insert(static_cast<int>(lamp->kind()));
            if (name == "Green") green.insert(static_cast<int>(lamp->kind()));
        }
    // If the names in the scene changed, both sets would be empty and the loop below would pass
    // without comparing anything.
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(green.empty());
    for (int kind : red) EXPECT_EQ(green.count(kind), 0u) << "red and green lamps share a shape";
}
