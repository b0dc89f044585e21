#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/platform/detail/EventTranslator.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/RoadGraph.h"
#include "game/driving/RoadNetwork.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/GameCompleteScript.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/CareerStart.h"

using engine::GameObject;

namespace {

constexpr int kLevelScene = 5;

// Metres from `p` to the nearest segment of `line`.
float distanceTo(const std::vector<game::GroundPoint>& line, game::GroundPoint p) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const float ax = line[i].x, az = line[i].z, bx = line[i + 1].x, bz = line[i + 1].z;
        const float len2 = (bx - ax) * (bx - ax) + (bz - az) * (bz - az);
        const float t = len2 > 0
                            ? std::clamp(((p.x - ax) * (bx - ax) + (p.z - az) * (bz - az)) / len2, 0.0f, 1.0f)
                            : 0.0f;
        best = std::min(best, std::hypot(p.x - (ax + (bx - ax) * t), p.z - (az + (bz - az) * t)));
    }
    return best;
}

/// The shipped level scene with the road graph loaded as the executable loads it, played through
/// SDL key events into the platform layer.
struct AssistedSteering : ::testing::Test {
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    engine::InputFrame& inputFrame = engine.addSubsystem(std::make_unique<engine::InputFrame>());
    engine::ui::UiSystem& ui = engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    engine::detail::EventTranslator platform;
    const std::string content = std::string(CITYBUS_SOURCE_DIR) + "/content";
    GameObject* bus = nullptr;
    GameCompleteScript* game = nullptr;

    void open(int level, bool assist) {
        test::startCareer(level, 5);
        engine::Log::beginCapture();
        PrefKeys::opt_assist_steer.set(assist ? 1 : 0);
        GameObject* keep = GameObject::create("Notices");
        ASSERT_TRUE(keep->addComponent<RoadNetwork>().load(content + "/roads.json"));
        keep->dontDestroyOnLoad();
        ASSERT_TRUE(engine::SceneLoader::install(engine, content));
        ASSERT_TRUE(engine.loadSceneNow(kLevelScene));
        engine.runFrames(2);
        bus = GameObject::findWithTag("Player");
        ASSERT_NE(bus, nullptr);
        game = GameObject::find("LevelEnd")->getComponent<GameCompleteScript>();
        // The player confirms the objective and takes the steering buttons, with the keys.
        key(SDLK_RETURN);
        key(SDLK_3);
    }
    ~AssistedSteering() override {
        engine::Input::reset();
        engine::Log::endCapture();
        engine::Time::setTimeScale(1.0f);
    }
    void send(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        (void)platform.handle(e);
        engine.runFrames(1);
    }
    void key(SDL_Keycode sym) {
        send(SDL_KEYDOWN, sym);
        send(SDL_KEYUP, sym);
    }
    [[nodiscard]] game::GroundPoint at() const {
        const engine::Vec3 p = bus->transform().position();
        return {p.x, p.z};
    }
    [[nodiscard]] float yaw() const {
        const engine::Vec3 f = bus->transform().forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }

    /// Holds GO (the Up key) for `seconds` and returns the furthest the bus got from `lane`.
    float holdGo(float seconds, const std::vector<game::GroundPoint>& lane) {
        send(SDL_KEYDOWN, SDLK_UP);
        float worst = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds / engine::Time::kFixedDeltaTime) && !game->done; ++i) {
            engine.runFrames(1);
            worst = std::max(worst, distanceTo(lane, at()));
        }
        send(SDL_KEYUP, SDLK_UP);
        return worst;
    }
};

std::vector<game::GroundPoint> laneOf(const std::vector<game::DirectedStreet>& streets) {
    const auto roads = game::RoadGraph::load(std::string(CITYBUS_SOURCE_DIR) + "/content/roads.json");
    EXPECT_TRUE(roads) << roads.error();
    return roads ? roads.value().lanePolyline(streets) : std::vector<game::GroundPoint>{};
}

}  // namespace

struct Drive {
    const char* name;
    int level;
    SDL_Keycode indicator;  // pressed once before GO is held; SDLK_UNKNOWN: none
    std::vector<game::DirectedStreet> lane;
    float endYaw;  // degrees the bus heads at the end, clockwise from north
};

struct AssistedDrive : AssistedSteering, ::testing::WithParamInterface<Drive> {};

// Holding only GO, the bus follows its lane: round the city's south-west corner where the only
// way on is a bend (level 6 starts heading west for it), left at a junction when the indicator
// asks for it, and straight on where the indicator asks for a way there is not.
TEST_P(AssistedDrive, KeepsTheBusInLaneWhileOnlyGoIsHeld) {
    const Drive& d = GetParam();
    open(d.level, true);
    if (d.indicator != SDLK_UNKNOWN) key(d.indicator);
    const float worst = holdGo(24.0f, laneOf(d.lane));
    EXPECT_FALSE(game->done) << "the level did not end";
    EXPECT_LT(worst, 1.5f) << "metres off the lane at worst";
    EXPECT_NEAR(yaw(), d.endYaw, 8.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Bends, AssistedDrive,
    ::testing::Values(Drive{"RoundTheCorner",
                            6,
                            SDLK_UNKNOWN,
                            {{"-120,-240", "-240,-240"}, {"-240,-240", "-240,-120"}, {"-240,-120", "-240,0"}},
                            0.0f},
                      Drive{"LeftWithTheIndicator",
                            2,
                            SDLK_q,
                            {{"-120,-240", "0,-240"}, {"0,-240", "0,-120"}, {"0,-120", "0,0"}},
                            0.0f},
                      Drive{"StraightOnWithNoWayRight",
                            2,
                            SDLK_e,
                            {{"-120,-240", "0,-240"}, {"0,-240", "120,-240"}, {"120,-240", "240,-240"}},
                            90.0f}),
    [](const ::testing::TestParamInfo<Drive>& i) { return std::string(i.param.name); });

// Without the option the same run goes straight on past the bend.
TEST_F(AssistedSteering, WithTheOptionOffTheBusIsNotSteered) {
    open(6, false);
    const auto lane =
        laneOf({{"-120,-240", "-240,-240"}, {"-240,-240", "-240,-120"}, {"-240,-120", "-240,0"}});
    EXPECT_GT(holdGo(30.0f, lane), 5.0f);
    EXPECT_LT(at().z, -220.0f);
}
