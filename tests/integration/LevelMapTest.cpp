// The shipped level's mini-map and map view, in a career level and in the free ride: what the
// player sees drawn, with the map opened from the keyboard through the platform layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MiniMap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/platform/detail/EventTranslator.h"
#include "engine/render/MiniMapView.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/ModeSelection.h"
#include "tests/support/CareerStart.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Loads the shipped level and judges its mini-map and map view by the vertices the UI hands out
// for drawing. The fixture starts the level, dismisses the opening dialogs with key presses and
// keeps the map component; a test then takes a widget's screen box, builds the draw list and
// counts the vertices of one colour inside that box. The parameterised tests run once for a career
// level and once for the free ride, while the bay test sets up its own engine and looks only at
// the next icon.
constexpr int kLevelScene = 5;

struct Mode {
    const char* name;
    bool freeRide;
};
// GoogleTest finds this through the argument's namespace and prints the mode's name in its
// messages instead of raw bytes.
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

int byte(float c) { return static_cast<int>(std::lround(c * 255.0f)); }

// The solid vertices of one colour inside a screen box.
struct Spread {
    // The box starts inside out, so the first matching vertex sets both corners. With no match max
    // minus min stays hugely negative, and a test for a minimum extent fails as it should.
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    int count = 0;
};
Spread spreadOf(const engine::ui::DrawList& list, engine::Color c, Vec2 lo, Vec2 hi) {
    Spread s;
    for (const engine::ui::Vertex& v : list.vertices) {
        // All four channels must match exactly, alpha included, so a vertex of the same colour
        // that is partly faded is not counted.
        if (v.r != byte(c.r) || v.g != byte(c.g) || v.b != byte(c.b) || v.a != byte(c.a)) continue;
        // Vertices on the border count. A shape that crosses the box with all its corners outside
        // adds nothing.
        if (v.x < lo.x || v.x > hi.x || v.y < lo.y || v.y > hi.y) continue;
        s.min = {std::min(s.min.x, v.x), std::min(s.min.y, v.y)};
        s.max = {std::max(s.max.x, v.x), std::max(s.max.y, v.y)};
        ++s.count;
    }
    return s;
}

class LevelMap : public ::testing::TestWithParam<Mode> {
protected:
    engine::Engine engine;
    // The engine is declared first because these initialisers call it. It takes over each
    // subsystem, and the references serve only while it lives.
    engine::PhysicsWorld& physics = engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    engine::InputFrame& inputFrame = engine.addSubsystem(std::make_unique<engine::InputFrame>());
    engine::ui::UiSystem& ui = engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    engine::detail::EventTranslator keyboard;
    GameObject* hud = nullptr;
    const engine::MiniMap* map = nullptr;

    void SetUp() override {
        engine::Input::reset();
        test::startCareer(1, 3);
        // The flag is static and outlives the test, so it is set before the scene loads and
        // cleared again in TearDown.
        ModeSelection::FreeMoode = GetParam().freeRide;
        ASSERT_TRUE(engine::SceneLoader::install(engine, engine::SceneLoader::defaultContentDir()));
        ASSERT_TRUE(engine.loadSceneNow(kLevelScene));
        engine.runFrames(2);
        hud = GameObject::find("Hud");
        ASSERT_NE(hud, nullptr);
        map = hud->findChild("Map")->getComponent<engine::MiniMap>();
        ASSERT_NE(map, nullptr);
        // As a player starts: OK on the objective, then the buttons scheme.
        press(SDLK_RETURN);
        press(SDLK_3);
    }
    void TearDown() override {
        // A test that stops while the map is open leaves the time scale at 0, which would carry
        // over into the next test.
        engine::Time::setTimeScale(1.0f);
        ModeSelection::FreeMoode = false;
        engine::Input::reset();
    }
    // Gives key down and key up a frame each, so a second call with the same key is a new press
    // and not one long hold.
    void press(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        keyboard.handle(e);
        engine.runFrames(1);
        e.type = SDL_KEYUP;
        keyboard.handle(e);
        engine.runFrames(1);
    }
    [[nodiscard]] engine::ui::DrawList drawn() {
        engine::ui::DrawList list;
        ui.build(list);
        return list;
    }
    // The screen box of a HUD widget.
    void box(const char* path, Vec2& lo, Vec2& hi) const {
        GameObject* o = hud->findChild(path);
        // A failed assertion leaves only this helper: the test runs on with lo and hi as the
        // caller passed them.
        ASSERT_NE(o, nullptr) << path;
        const auto layout = engine::ui::RectLayout::of(*o);
        ASSERT_TRUE(layout.has_value());
        // Maps just two opposite corners to the screen, which gives the true box as long as the
        // widget is not rotated.
        lo = layout->toScreen.apply(layout->min);
        hi = layout->toScreen.apply(layout->max);
    }
    // Takes the first segment's colour to stand for the roads. A fatal assertion cannot be used in
    // a function that returns a value, so an empty map is reported and a default colour is
    // returned.
    [[nodiscard]] engine::Color roadColour() const {
        EXPECT_FALSE(map->segments().empty()) << "the level marks no roads";
        return map->segments().empty() ? engine::Color{} : map->segments().front().color;
    }
};

TEST_P(LevelMap, MiniMapDrawsTheRoadsTheBusAndTheNextStop) {
    GameObject* bus = GameObject::findWithTag("Player");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(map->target(), bus);
    Vec2 lo, hi;
    box("Canvas/Main/MiniMapPanel/View", lo, hi);
    const engine::ui::DrawList list = drawn();
    const Spread roads = spreadOf(list, roadColour(), lo, hi);
    EXPECT_GT(roads.count, 8) << "the streets round the bus";
    EXPECT_GT(spreadOf(list, map->targetColor(), lo, hi).count, 0) << "the bus";
    const engine::MapIcon* next = map->nextIcon();
    if (GetParam().freeRide) {
        EXPECT_EQ(next, nullptr) << "the free ride has no stops";
        return;
    }
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().path(), "Levels/Level1/Stop1/Zone/Marker") << "the pick-up first";
    EXPECT_GT(spreadOf(list, next->color(), lo, hi).count, 0) << "the next stop";
    // The ring has a colour of its own, so it is looked for separately from the icon.
    EXPECT_GT(spreadOf(list, map->nextColor(), lo, hi).count, 0) << "ringed";
}

TEST_P(LevelMap, MapKeyShowsTheWholeCityWithAHintThatFits) {
    press(SDLK_m);
    GameObject* view = hud->findChild("Canvas/MapOverlay/MapView");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->activeSelf()) << "M opens the map view";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(hud->findChild("Canvas/Main/MiniMapPanel")->activeSelf());

    Vec2 lo, hi;
    box("Canvas/MapOverlay/MapView/Map", lo, hi);
    const engine::ui::DrawList list = drawn();
    const Spread roads = spreadOf(list, roadColour(), lo, hi);
    // For a map box 600 units high the road vertices must span more than 420, which a view zoomed
    // in on a few streets with their ends outside the box would not reach.
    EXPECT_GT(roads.max.y - roads.min.y, 0.7f * (hi.y - lo.y)) << "the whole city, not a corner of it";
    EXPECT_GT(spreadOf(list, map->targetColor(), lo, hi).count, 0) << "the bus";
    const std::string hint =
        hud->findChild("Canvas/MapOverlay/MapHint")->getComponent<engine::ui::Text>()->text();
    if (GetParam().freeRide) {
        EXPECT_EQ(hint.find("next stop"), std::string::npos) << hint;
        EXPECT_NE(hint.find("Free ride"), std::string::npos) << hint;
    } else {
        EXPECT_NE(hint.find("next stop"), std::string::npos) << hint;
        ASSERT_NE(map->nextIcon(), nullptr);
        EXPECT_GT(spreadOf(list, map->nextColor(), lo, hi).count, 0) << "the next stop is ringed";
        EXPECT_GT(spreadOf(list, map->nextIcon()->color(), lo, hi).count, 0);
        EXPECT_EQ(map->nextIcon()->label(), "PICK UP");
    }

    // Frames still run and take input at time scale 0, so the same key can close the view and set
    // the clock going.
    press(SDLK_m);
    EXPECT_FALSE(view->activeSelf()) << "M again closes it";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// In a level that ends in a bay, the bay is the next stop once the pick-up is made: its icon
// appears with the stop's done objects, after the pick-up's icon went.
TEST(LevelMapBay, TheBayIsTheNextStopAfterThePickUp) {
    engine::Engine engine;
    engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    test::startCareer(6, 3);
    ASSERT_TRUE(engine::SceneLoader::install(engine, engine::SceneLoader::defaultContentDir()));
    ASSERT_TRUE(engine.loadSceneNow(kLevelScene));
    engine.runFrames(2);
    const auto* map = GameObject::find("Hud")->findChild("Map")->getComponent<engine::MiniMap>();
    GameObject* stop = GameObject::find("Levels")->findChild("Level6/Stop1");
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(map->nextIcon(), nullptr);
    EXPECT_EQ(map->nextIcon()->label(), "PICK UP");
    // What the bus's stop does: the zone's marker goes, the done objects come on.
    stop->findChild("Zone/Marker")->getComponent<engine::MapIcon>()->remove();
    stop->findChild("Done")->setActive(true);
    engine.runFrames(1);
    ASSERT_NE(map->nextIcon(), nullptr);
    EXPECT_EQ(map->nextIcon()->label(), "PARK HERE");
    // The label alone could belong to another icon; the parent ties it to the objects just
    // switched on.
    EXPECT_EQ(map->nextIcon()->gameObject().parent(), stop->findChild("Done"));
}

// The mode names become part of the test names, where GoogleTest allows no spaces, hence
// "FreeRide" in one word.
INSTANTIATE_TEST_SUITE_P(CareerAndFreeRide, LevelMap,
                         ::testing::Values(Mode{"Career", false}, Mode{"FreeRide", true}),
                         [](const ::testing::TestParamInfo<Mode>& p) { return std::string(p.param.name); });

}  // namespace
