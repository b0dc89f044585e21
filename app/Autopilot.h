#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneLookups.h"
#include "game/driving/LaneKeeper.h"
#include "game/driving/RoadGraph.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// The road graph and the lane keeping are the game's own (assisted steering drives with them).
using game::DirectedStreet;
using game::DriveCommand;
using game::GroundPoint;
using game::RoadGraph;

/// What the autopilot is asked to play.
struct AutopilotDef {
    bool freeRide = false;          ///< the free ride instead of the career
    int levels = 1;                 ///< career levels in a row
    std::optional<int> bus;         ///< the bus to browse to in the garage (and buy)
    float freeRideSeconds = 60.0f;  ///< how long the free-ride tour lasts, game seconds
    /// The failed level's replay file, named on the line that reports the failure; empty: none.
    std::function<std::string()> failureReplay;
};

/// One played level.
struct LevelResult {
    int level = 0;
    bool complete = false;
    double seconds = 0.0;  ///< game seconds from the level scene's start to its end
    std::string reason;    ///< why it failed
};

/// Plays the game as a person would, one frame at a time, through what a person reaches:
/// taps on the real buttons (engine::ui), the accelerometer for tilt steering and the
/// pedal buttons. It waits out the start-up scene, goes through the menus, drives the bus in
/// play along the road graph to each station, waits at the stops, closes adverts and moves on
/// to the next level.
class Autopilot {
public:
    Autopilot(AutopilotDef def, RoadGraph roads);

    /// Acts for the coming frame; call before each engine frame. False once finished.
    bool act(engine::Engine& engine);

    [[nodiscard]] const std::vector<LevelResult>& results() const { return results_; }
    /// 0 when every level asked for was completed (or the tour ran its time), else 1.
    [[nodiscard]] int exitStatus() const;
    /// The summary line, "autoplay: N complete, M failed".
    [[nodiscard]] std::string summary() const;
    /// The results as JSON text, with the run's simulated and wall-clock seconds.
    [[nodiscard]] std::string reportJson(double simulatedSeconds, double wallSeconds) const;

private:
    void enterScene(int index);
    bool tap(const char* operation);
    [[nodiscard]] static bool overlayUp();
    bool closeOverlays();
    void mainMenu();
    void modeSelection();
    void levelMap();
    void garage();
    void level();
    void startDriving();
    [[nodiscard]] static float tiltFactor();
    void driveBus(engine::GameObject& bus);
    [[nodiscard]] float clearSpeedAhead(engine::GameObject& bus, float speed) const;
    void planLeg(engine::GameObject& bus, int stop);
    static void startLineAt(std::vector<GroundPoint>& line, GroundPoint p);
    void hands(const DriveCommand& c, engine::GameObject& bus);
    void releaseHands(engine::GameObject* bus);
    void hold(const char* operation, bool want, bool& held);
    void finishLevel(bool complete, const std::string& reason);
    void say(const std::string& line) const;

    AutopilotDef def_;
    RoadGraph roads_;
    mutable SceneLookups lookups_;
    game::LaneKeeper driver_;
    std::vector<LevelResult> results_;
    bool done_ = false;

    // Per scene.
    int scene_ = -1;
    int sceneLoads_ = -1;
    int framesInScene_ = 0;
    int step_ = 0;        // how far the current screen's taps have come
    int waitFrames_ = 0;  // frames to let pass before the next tap
    double levelStart_ = 0.0;
    int levelNumber_ = 0;
    int plannedStop_ = -1;
    std::size_t tourTurns_ = 0;  // junctions planned on the free ride's tour so far
    bool levelOver_ = false;
    bool pedalsFound_ = false;
    bool directInputs_ = false;
    bool tilt_ = true;  // tilt steering, else the steering buttons
    bool gas_ = false, brake_ = false, left_ = false, right_ = false;  // buttons held down
    bool handbrake_ = false;
    float gasDuty_ = 0.0f;   // how far into a burst
    int overlayFrames_ = 0;  // frames an advert has been up
};

}  // namespace app
