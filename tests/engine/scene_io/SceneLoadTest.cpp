/*
 * Loads the fixture content into a real engine and compares the resulting objects with what the
 * files say: field values, template overrides, references, and the order of wake-ups and starts.
 * Loaded does the setup for most tests: it empties the probe journal, installs a loader and loads
 * one scene, after which objects are looked up by path. Later tests dump the world to JSON, load
 * that dump again, and change a file between two loads. The journal is shared by all probes, so a
 * test must clear it at the point from which it wants to count.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene_io/SceneDump.h"
#include "engine/scene_io/SceneLoader.h"
#include "tests/engine/scene_io/SceneTestComponents.h"
#include "tests/engine/scene_io/TempContent.h"

using engine::Engine;
using engine::GameObject;
using test::SceneMarker;
using test::SceneProbe;
using test::SpecialMarker;
using test::TempContent;

namespace {

// A loaded fixture scene; objects are found by path whether active or not.
struct Loaded {
    // Clears the journal before loading, so it holds just the lines of this load. A constructor
    // cannot use ASSERT, so the outcome goes into ok, and each test has to check that before it
    // looks anything up.
    explicit Loaded(int buildIndex, const std::string& dir = TempContent::fixtureDir()) {
        engine::Log::setStdout(false);
        SceneProbe::journal().clear();
        ok = engine::SceneLoader::install(e, dir) && e.loadSceneNow(buildIndex);
    }
    // Splits at the first slash: "Level/Depot/Bay" picks the root Level and asks it for
    // "Depot/Bay", while a path without a slash is the root itself. The first root of that name
    // decides, and an unknown name gives null.
    GameObject* at(std::string_view path) const {
        const size_t slash = path.find('/');
        for (const auto& r : e.world().roots())
            if (r->name() == path.substr(0, slash))
                return slash == std::string_view::npos ? r.get() : r->findChild(path.substr(slash + 1));
        return nullptr;
    }
    template <class T>
    T* get(std::string_view path) const {
        // A missing object and a missing component both come back as null, so a test that reads
        // through the result relies on the path being right.
        GameObject* o = at(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Mutable, so that the const lookups can call world() on it and hand out objects that may be
    // changed.
    mutable Engine e;
    bool ok = false;
};

}  // namespace

// Controller in the fixture uses every kind of field. Plain values are compared exactly, but the
// angles with a tolerance of 0.001, as they are computed back from a rotation.
TEST(SceneLoad, EveryFieldKindArrivesAsWritten) {
    Loaded town(0);
    ASSERT_TRUE(town.ok);
    GameObject* bus = town.at("Controller");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->tag(), "Player");
    EXPECT_EQ(bus->transform().localPosition(), (engine::Vec3{1.5f, 2, -3}));
    EXPECT_EQ(bus->transform().localScale(), (engine::Vec3{2, 2, 2}));
    EXPECT_NEAR(bus->transform().localEulerAngles().z, 30.0f, 1e-3f);

    const SceneProbe* p = bus->getComponent<SceneProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -42);
    EXPECT_EQ(p->speed, 12.5f);
    EXPECT_EQ(p->label, "bus");
    EXPECT_EQ(p->size, (engine::Vec2{1, 2}));
    EXPECT_EQ(p->offset, (engine::Vec3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(p->tint, (engine::Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_NEAR(p->turn.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(p->mode, test::ProbeMode::Park);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->target, town.at("Level/Stations/Station2/FrontDoor")) << "renamed by an override, inactive";
    EXPECT_EQ(p->marker, town.get<SceneMarker>("Level/Stations/Station1"));
    // A null in a list of references keeps its place, so the third stop stays at index 2.
    EXPECT_EQ(p->stops, (std::vector<GameObject*>{town.at("Level/Stations/Station1"), nullptr,
                                                  town.at("Level/Depot/Bay/Door")}));
    EXPECT_EQ(p->spawn, "Passenger");
    EXPECT_EQ(bus->getComponent<SceneMarker>()->id, 5);
}

// Station1 and Station2 come from the same template, so a difference between them shows what an
// override did, and a value they share shows what it left alone.
TEST(SceneLoad, TemplateInstancesTakeTheirOverrides) {
    Loaded town(0);
    ASSERT_TRUE(town.ok);
    GameObject* one = town.at("Level/Stations/Station1");
    GameObject* two = town.at("Level/Stations/Station2");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->tag(), "parking") << "the template's own values stay";
    EXPECT_EQ(one->transform().localPosition(), (engine::Vec3{10, 0, 20}));
    EXPECT_TRUE(one->activeSelf());
    EXPECT_FALSE(two->activeSelf());

    EXPECT_EQ(town.get<SpecialMarker>("Level/Stations/Station1/Door")->id, 2);
    // The override renamed this door, so the old name must find nothing and FrontDoor must carry
    // the overridden id 22, while the door of Station1 keeps 2.
    EXPECT_EQ(town.at("Level/Stations/Station2/Door"), nullptr);
    EXPECT_EQ(town.get<SpecialMarker>("Level/Stations/Station2/FrontDoor")->id, 22);

    GameObject* zone2 = town.at("Level/Stations/Station2/Zone");
    EXPECT_EQ(zone2->tag(), "checkdirection");
    EXPECT_EQ(zone2->getComponent<SceneProbe>()->count, 7);
    EXPECT_EQ(zone2->getComponent<SceneProbe>()->label, "zone")
        << "fields not overridden keep the template's";
    EXPECT_NE(zone2->findChild("Extra"), nullptr);
    EXPECT_EQ(zone2->transform().localScale(), (engine::Vec3{2, 1, 3}));

    // The component list of the root is counted, so a probe that was added twice would be noticed.
    // It arrives disabled, which the wake-up test below depends on.
    auto added = two->getComponents<SceneProbe>();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->label, "added");
    EXPECT_FALSE(added[0]->enabled());

    // A template inside a template, with the outer one's override.
    EXPECT_EQ(town.at("Level/Depot/Bay")->transform().localPosition(), (engine::Vec3{5, 0, 0}));
    EXPECT_EQ(town.get<SceneProbe>("Level/Depot/Bay/Zone")->label, "bay");
}

// A path written in a template starts at the root of that template, so two instances of it must
// each refer to their own objects and not to those of the first one found.
TEST(SceneLoad, TemplatePathsNameTheirOwnInstance) {
    Loaded town(0);
    ASSERT_TRUE(town.ok);
    const SceneProbe* z1 = town.get<SceneProbe>("Level/Stations/Station1/Zone");
    const SceneProbe* z2 = town.get<SceneProbe>("Level/Stations/Station2/Zone");
    EXPECT_EQ(z1->target, town.at("Level/Stations/Station1/Door"));
    // The field takes a SceneMarker and the door has a SpecialMarker, so a derived component is
    // accepted in a reference.
    EXPECT_EQ(z1->marker, town.get<SpecialMarker>("Level/Stations/Station1/Door"));
    EXPECT_EQ(z1->stops, (std::vector<GameObject*>{town.at("Level/Stations/Station1"),
                                                   town.at("Level/Stations/Station1/Door")}));
    // Station2's own paths still find its door after the instance renamed it; the scene's
    // override points its zone at the other station.
    EXPECT_EQ(z2->marker, town.get<SpecialMarker>("Level/Stations/Station2/FrontDoor"));
    EXPECT_EQ(z2->target, town.at("Level/Stations/Station1/Door"));
    // The outer template's override reaches the outer template's own object.
    EXPECT_EQ(town.get<SceneProbe>("Level/Depot/Bay/Zone")->target, town.at("Level/Depot/Office"));

    // Made at run time, once as a root and once below Level. Each must point at its own Head,
    // wherever it hangs in the tree.
    GameObject* a = engine::Resources::instantiate("Passenger");
    GameObject* b = engine::Resources::instantiate("Passenger", town.at("Level"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getComponent<SceneProbe>()->target, a->findChild("Head"));
    EXPECT_EQ(b->getComponent<SceneProbe>()->target, b->findChild("Head"));
    EXPECT_EQ(b->parent(), town.at("Level"));
    // Recorded by the probe during its own awake, so this shows that the reference was filled in
    // before that call and not after it.
    EXPECT_TRUE(a->getComponent<SceneProbe>()->targetSetAtAwake);
}

// Lamp.json gives no name, so its root is called Lamp, and its inner path "Lamp/Bulb" counts from
// that name. The second instance is renamed to Porch, yet the same path must still lead to its own
// bulb at Porch/Bulb.
TEST(SceneLoad, ATemplateRootIsNamedAfterItsFileUnlessItSaysOtherwise) {
    TempContent content(
        {{"build.json", R"({"scenes": ["S"]})"},
         {"scenes/S.json", R"({"objects": [{"template": "Lamp"}, {"template": "Lamp", "name": "Porch"}]})"},
         {"templates/Lamp.json",
          R"({"components": [{"type": "SceneProbe", "fields": {"target": "Lamp/Bulb"}}], "children": [{"name": "Bulb"}]})"}});
    Loaded scene(0, content.dir());
    ASSERT_TRUE(scene.ok);
    EXPECT_EQ(scene.get<SceneProbe>("Lamp")->target, scene.at("Lamp/Bulb"));
    EXPECT_EQ(scene.get<SceneProbe>("Porch")->target, scene.at("Porch/Bulb"));
}

// Waking happens within the load and follows the order of the tree, with awake and enable together
// for each component. Starts wait for the first frame.
TEST(SceneLoad, FieldsAreSetBeforeAnyWakeUpAndStartsComeAfter) {
    Loaded town(0);
    ASSERT_TRUE(town.ok);
    EXPECT_EQ(SceneProbe::journal(),
              (std::vector<std::string>{"Zone.awake", "Zone.enable", "Zone.awake", "Zone.enable",
                                        "Controller.awake", "Controller.enable"}))
        << "Station2 is inactive: its components do not wake";
    town.e.runFrames(1);
    // Skips the six lines checked above: two for each of the three active probes.
    const std::vector<std::string> starts(SceneProbe::journal().begin() + 6, SceneProbe::journal().end());
    EXPECT_EQ(starts, (std::vector<std::string>{"Zone.start", "Zone.start", "Controller.start"}));
    for (const char* path : {"Controller", "Level/Stations/Station1/Zone", "Level/Depot/Bay/Zone"})
        EXPECT_TRUE(town.get<SceneProbe>(path)->targetSetAtAwake) << path;

    // Activating the parent wakes what had been asleep. Only the last line is compared, so the
    // disabled probe on Station2 must not log anything after its zone has been enabled.
    town.at("Level/Stations/Station2")->setActive(true);
    EXPECT_EQ(SceneProbe::journal().back(), "Zone.enable")
        << "the disabled added probe wakes but does not enable";
}

// The dump of a loaded scene must itself be a loadable scene, and dumping that again must give the
// same text.
TEST(SceneLoad, RoundTripGivesTheSameTree) {
    std::string first;
    {
        // The inner block destroys this engine before the second is built, so the second dump can
        // only come from the written file.
        Loaded town(0);
        ASSERT_TRUE(town.ok);
        first = engine::SceneDump::world(town.e.world());
    }
    TempContent copy({}, true);
    copy.write("scenes/Town.json", first);
    std::string second;
    {
        Loaded again(0, copy.dir());
        ASSERT_TRUE(again.ok);
        second = engine::SceneDump::world(again.e.world());
    }
    EXPECT_EQ(first, second);

    // The dump is the expanded tree with every field.
    const nlohmann::json doc = nlohmann::json::parse(first);
    // The dump keeps the order of the fixture: Level is object 0 and Controller object 1. Station2
    // is the second child of Stations, hence the index 1 in the last check.
    const nlohmann::json& controller = doc["objects"][1];
    EXPECT_EQ(controller["name"], "Controller");
    EXPECT_EQ(controller["components"][0]["fields"]["marker"],
              (nlohmann::json{{"object", "Level/Stations/Station1"}, {"type", "SceneMarker"}}));
    EXPECT_EQ(controller["components"][0]["fields"]["mode"], "Park");
    EXPECT_EQ(controller["components"][0]["fields"]["speed"], 12.5);
    EXPECT_EQ(doc["objects"][0]["children"][0]["children"][1]["active"], false);
}

// A scene loaded again is built from the file as read the first time, as long as the file
// stays the same: the same tree, its references to the objects of this load, the wake-ups
// again; a file changed in between is read afresh.
TEST(SceneLoad, LoadingAgainBuildsTheSameTreeAndSeesAChangedFile) {
    TempContent copy({}, true);
    Loaded town(0, copy.dir());
    ASSERT_TRUE(town.ok);
    const std::string first = engine::SceneDump::world(town.e.world());
    // Without this the wake-ups of the first load would still be there, and the check below would
    // pass even if the second load woke nothing.
    SceneProbe::journal().clear();
    ASSERT_TRUE(town.e.loadSceneNow(0));
    EXPECT_EQ(engine::SceneDump::world(town.e.world()), first);
    EXPECT_FALSE(SceneProbe::journal().empty()) << "the new objects wake";
    // Looked up again after each load, since a pointer from before belongs to the scene that has
    // been replaced.
    const SceneProbe* p = town.get<SceneProbe>("Controller");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->target, town.at("Level/Stations/Station2/FrontDoor"))
        << "a reference names this load's object";
    EXPECT_EQ(p->marker, town.get<SceneMarker>("Level/Stations/Station1"));

    nlohmann::json doc = nlohmann::json::parse(first);
    // Only the label differs from the dump, so finding the new text after the next load proves
    // that the file was read again.
    doc["objects"][1]["components"][0]["fields"]["label"] = "edited between loads";
    copy.write("scenes/Town.json", doc.dump());
    ASSERT_TRUE(town.e.loadSceneNow(0));
    p = town.get<SceneProbe>("Controller");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "edited between loads");
}

// Works straight from a folder and a build index without an engine of its own. An index that is
// not in the list gives an empty optional, and the log must say something about it.
TEST(SceneDump, DumpsABuildIndexOrSaysWhyNot) {
    engine::Log::setStdout(false);
    std::optional<std::string> depot = engine::SceneDump::scene(TempContent::fixtureDir(), 1);
    ASSERT_TRUE(depot.has_value());
    const nlohmann::json doc = nlohmann::json::parse(*depot);
    EXPECT_EQ(doc["objects"][0]["name"], "Depot");
    EXPECT_EQ(doc["objects"][0]["children"][0]["name"], "Bay");

    engine::Log::beginCapture();
    EXPECT_FALSE(engine::SceneDump::scene(TempContent::fixtureDir(), 9).has_value());
    engine::Log::endCapture();
    EXPECT_FALSE(engine::Log::captured().empty());
}
