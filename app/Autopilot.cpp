#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/TimeerScript.h"
#include "game/menus/Constants.h"
#include "game/menus/vehicleSelection.h"
#include "game/mission/BusWorking.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelManager.h"
#include "game/mission/VehicleManager.h"
#include "game/saved/PrefKeys.h"

namespace app {
namespace {

constexpr int kMainMenu = 1, kModeSelection = 2, kLevelMap = 3, kGarage = 4, kLevel = 5;
constexpr int kSettle = 40;  // frames a person takes to look at a new screen (0.8 s)
constexpr int kGlance = 15;  // frames before an advert's close button is hit (0.3 s)

template <class T>
T* findComponent() {
    T* found = nullptr;
    for (const auto& root : engine::World::current().roots())
        if (!found) found = root->getComponentInChildren<T>(false);
    return found;
}

/// Whether a tap at the button's centre reaches the button, not something drawn over it.
bool shows(const engine::ui::UiSystem& ui, engine::GameObject& button) {
    auto* r = button.getComponent<engine::ui::RectTransform>();
    engine::GameObject* top = r ? ui.raycast(r->screenCenter()) : nullptr;
    return top && button.isAncestorOf(*top);
}

float yawOf(const engine::GameObject& o) {
    const engine::Vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
}

}  // namespace

Autopilot::Autopilot(AutopilotDef def, RoadGraph roads) : def_(def), roads_(std::move(roads)) {}

void Autopilot::say(const std::string& line) const {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    engine::log(line);
}

int Autopilot::exitStatus() const {
    if (def_.freeRide) return done_ && !results_.empty() && results_.back().complete ? 0 : 1;
    int complete = 0;
    for (const LevelResult& r : results_) complete += r.complete ? 1 : 0;
    return complete == def_.levels ? 0 : 1;
}

std::string Autopilot::summary() const {
    int complete = 0, failed = 0;
    for (const LevelResult& r : results_) (r.complete ? complete : failed) += 1;
    return "autoplay: " + std::to_string(complete) + " complete, " + std::to_string(failed) + " failed";
}

std::string Autopilot::reportJson(double simulatedSeconds, double wallSeconds) const {
    nlohmann::json j;
    j["mode"] = def_.freeRide ? "free-ride" : "career";
    j["levels"] = nlohmann::json::array();
    int complete = 0;
    for (const LevelResult& r : results_) {
        nlohmann::json l{
            {"level", r.level}, {"complete", r.complete}, {"seconds", std::round(r.seconds * 10) / 10}};
        if (!r.complete) l["reason"] = r.reason;
        j["levels"].push_back(l);
        complete += r.complete ? 1 : 0;
    }
    j["complete"] = complete;
    j["failed"] = static_cast<int>(results_.size()) - complete;
    j["simulatedSeconds"] = simulatedSeconds;
    j["wallSeconds"] = wallSeconds;
    return j.dump(1);
}

bool Autopilot::tap(const char* operation) {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
    engine::GameObject* button = lookups_.button(operation);
    if (!ui || !button || !shows(*ui, *button)) return false;
    return ui->click(*button);
}

void Autopilot::enterScene(int index) {
    scene_ = index;
    framesInScene_ = 0;
    step_ = 0;
    waitFrames_ = kSettle;
    plannedStop_ = -1;
    levelOver_ = false;
    pedalsFound_ = false;
    directInputs_ = false;
    gas_ = brake_ = left_ = right_ = false;
    gasDuty_ = 0.0f;
    driver_ = game::LaneKeeper{};
    engine::Input::setAccelerometer({0.0f, -1.0f, 0.0f});
    if (index == kLevel) levelStart_ = engine::Time::unscaledTime();
}

// Adverts, the consent question and the rating prompt cover the screen: a person takes the feet
// off the pedals, waits for the close control and closes them after a glance.
bool Autopilot::overlayUp() {
    const engine::sdk::AdOverlay* overlay = engine::sdk::AdOverlay::current();
    return overlay && overlay->covering();
}

bool Autopilot::closeOverlays() {
    for (const char* op : {"CloseAd", "ConsentYes", "NotNow", "CloseDebugger"}) {
        if (!lookups_.button(op)) continue;
        if (++overlayFrames_ >= kGlance) {
            overlayFrames_ = 0;
            (void)tap(op);
        }
        return true;
    }
    overlayFrames_ = 0;
    return overlayUp();  // its close control is not there yet: wait for it
}

bool Autopilot::act(engine::Engine& engine) {
    if (done_) return false;
    if (engine.sceneLoadCount() != sceneLoads_ || engine.currentSceneIndex() != scene_) {
        sceneLoads_ = engine.sceneLoadCount();
        enterScene(engine.currentSceneIndex());
    }
    ++framesInScene_;
    if (scene_ == kLevel) level();  // the bus needs its hands every frame, adverts or not
    if (done_) return false;
    if (closeOverlays()) return true;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    switch (scene_) {
        case kMainMenu:
            mainMenu();
            break;
        case kModeSelection:
            modeSelection();
            break;
        case kLevelMap:
            levelMap();
            break;
        case kGarage:
            garage();
            break;
        default:
            break;  // the start-up scene moves on by itself
    }
    return !done_;
}

void Autopilot::mainMenu() {
    if (tap("PlayClicked")) waitFrames_ = 10 * kSettle;
}

void Autopilot::modeSelection() {
    if (step_ == 0 && tap(def_.freeRide ? "FreeMOde" : "CareerMode")) {
        step_ = 1;
        waitFrames_ = kSettle / 2;
    } else if (step_ == 1 && tap("Play")) {
        step_ = 2;
        waitFrames_ = 10 * kSettle;
    }
}

void Autopilot::levelMap() {
    // The map opens on the stored level: a person starts it.
    if (tap("StartClicked")) waitFrames_ = 10 * kSettle;
}

void Autopilot::garage() {
    auto* shop = findComponent<vehicleSelection>();
    if (step_ == 0 && def_.bus && shop && shop->shownVehicle() != *def_.bus) {
        if (tap("NextVehicle")) waitFrames_ = kSettle / 2;
        return;
    }
    if (step_ == 0) {
        step_ = 1;
        const int shown = shop ? shop->shownVehicle() : 0;
        if (shown > 0 && PrefKeys::vehiclelock(shown).get() != 1) {
            const std::vector<int>& prices = shop->vehicleprices;
            const int price =
                shown < static_cast<int>(prices.size()) ? prices[static_cast<size_t>(shown)] : 0;
            if (PrefKeys::cash.get() >= price) {
                say("autoplay: buying bus " + std::to_string(shown));
                (void)tap("BuyBtn");
                waitFrames_ = kSettle;
                return;
            }
            say("autoplay: bus " + std::to_string(shown) + " costs more than the stored cash; driving bus 0");
            def_.bus = 0;
            step_ = 0;
            return;
        }
    }
    if (step_ == 1) {
        (void)tap("Congrats_Ok");
        if (tap("Play")) {
            step_ = 2;
            waitFrames_ = 10 * kSettle;
        }
    }
}

// ---------------------------------------------------------------- the level

// How much steering one g of sideways tilt gives: the tilt sensitivity of the settings, times
// the gearbox setting, which the bus's input doubles as a tilt factor (1 automatic, 2 manual).
float Autopilot::tiltFactor() {
    return PrefKeys::tiltsens.get() * static_cast<float>(PrefKeys::transmission.get());
}

void Autopilot::startDriving() {
    // A person confirms the objective, then picks tilt steering.
    if (step_ == 0) {
        if (tap("objectiveok")) {
            step_ = 1;
            waitFrames_ = kSettle;
            return;
        }
        // A level without the control panel's buttons: start the clock as its scheme button
        // would and hold the bus's controls directly.
        if (framesInScene_ > 4 * kSettle) {
            say("autoplay: the level has no objective button; starting the level clock and steering the bus "
                "directly");
            if (LevelManager* lm = findComponent<LevelManager>(); lm && lm->objectivedialoge)
                lm->objectivedialoge->setActive(false);
            Constants::starttime = true;
            if (auto* timer = findComponent<TimeerScript>()) timer->settime();
            directInputs_ = true;
            step_ = 2;
        }
        return;
    }
    if (step_ == 1 && waitFrames_ <= 0) {
        // Tilt steers smoothly; with the tilt sensitivity at nothing (never set in the
        // settings) a person takes the steering buttons instead.
        tilt_ = tiltFactor() >= 0.1f;
        if (tap(tilt_ ? "TiltControl" : "ButtonControl")) {
            step_ = 2;
            pedalsFound_ = lookups_.button("RaceButtonPressed") != nullptr;
            directInputs_ = !pedalsFound_;
            if (directInputs_)
                say("autoplay: no pedal buttons in the level; holding the bus's controls directly");
        }
    }
}

void Autopilot::level() {
    VehicleManager* vm = VehicleManager::vehicleManager;
    engine::GameObject* bus = vm ? vm->selectedVehicle : nullptr;
    auto* work = bus ? bus->getComponent<BusWorking>() : nullptr;
    if (framesInScene_ == 1) {
        levelNumber_ = def_.freeRide ? 0 : LevelManager::LevelNumber;
        if (std::getenv("CITYBUS_AUTOPILOT_TRACE"))
            engine::log("autopilot: " + std::to_string(engine::World::current().componentCount()) +
                        " components");
    }
    if (!bus || !work) {
        if (framesInScene_ > 10 * kSettle) {
            finishLevel(false, "no bus in the level scene");
            done_ = true;
        }
        return;
    }
    GameCompleteScript* end = work->gamecond;

    if (step_ < 2) {
        if (waitFrames_ > 0)
            --waitFrames_;
        else if (!closeOverlays())
            startDriving();
        releaseHands(bus);
        return;
    }
    if (step_ == 2) {
        if (end && end->done) {
            releaseHands(bus);
            const bool won = end->LevelCompDialog && end->LevelCompDialog->activeSelf();
            std::string reason = work->levelFailReason ? work->levelFailReason->text() : "";
            finishLevel(won, reason.empty() ? (won ? "" : "the level failed") : reason);
            step_ = 3;
            waitFrames_ = 3 * kSettle;
            return;
        }
        if (def_.freeRide && engine::Time::unscaledTime() - levelStart_ >= def_.freeRideSeconds) {
            releaseHands(bus);
            LevelResult r;
            r.complete = true;
            r.seconds = engine::Time::unscaledTime() - levelStart_;
            results_.push_back(r);
            say("free ride: " + std::to_string(static_cast<int>(r.seconds)) + " s driven");
            done_ = true;
            return;
        }
        if (overlayUp()) {
            releaseHands(bus);
            return;
        }
        if (lookups_.button("FuelDialogeNo")) {
            releaseHands(bus);
            (void)tap("FuelDialogeNo");
            return;
        }
        driveBus(*bus);
        return;
    }
    // step 3: the dialog is up; on to the next level or done.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (closeOverlays()) return;
    if (static_cast<int>(results_.size()) >= def_.levels) {
        done_ = true;
        return;
    }
    const bool won = !results_.empty() && results_.back().complete;
    if (tap(won ? "NextLevelButtonClicked" : "RestartButtonClicked")) {
        waitFrames_ = 10 * kSettle;
        return;
    }
    if (framesInScene_ > 0 && ++step_ > 3 + 20 * kSettle) {
        say("autoplay: no button on the end dialog to go on with");
        done_ = true;
    }
}

void Autopilot::finishLevel(bool complete, const std::string& reason) {
    LevelResult r;
    r.level = levelNumber_;
    r.complete = complete;
    r.seconds = engine::Time::unscaledTime() - levelStart_;
    r.reason = reason;
    results_.push_back(r);
    char line[200];
    if (complete)
        std::snprintf(line, sizeof line, "level %d complete in %.1f s", r.level, r.seconds);
    else
        std::snprintf(line, sizeof line, "level %d failed: %s", r.level, reason.c_str());
    const std::string replay = complete || !def_.failureReplay ? std::string() : def_.failureReplay();
    say(replay.empty() ? std::string(line) : line + ("; replay " + replay));
}

void Autopilot::planLeg(engine::GameObject& bus, int stop) {
    plannedStop_ = stop;
    const engine::Vec3 p = bus.transform().position();
    const GroundPoint at{p.x, p.z};
    const std::optional<DirectedStreet> here = roads_.streetAt(at, yawOf(bus));
    const std::vector<DirectedStreet> stops = roads_.stopsOf(levelNumber_);
    if (!here) return;
    std::vector<DirectedStreet> streets;
    if (!def_.freeRide && stop < static_cast<int>(stops.size())) {
        // Stations further on are passed by on other streets, so that no stop is made early.
        // Roadworks close whole streets.
        std::set<DirectedStreet> avoid = roads_.closedIn(levelNumber_);
        avoid.insert(stops.begin() + stop + 1, stops.end());
        streets = roads_.route(*here, stops[static_cast<size_t>(stop)], avoid);
        if (streets.empty()) {
            finishLevel(false, "no route to station " + std::to_string(stop + 1));
            done_ = true;
            return;
        }
    } else {
        // A tour: at every junction the next street onwards, in turn, for some kilometres; the
        // next tour is planned on from where the bus is before this one runs out.
        streets = {*here};
        for (size_t i = 0; i < 40; ++i) {
            const std::vector<DirectedStreet> choices = roads_.onwardFrom(streets.back());
            if (choices.empty()) break;
            streets.push_back(choices[tourTurns_++ % choices.size()]);
        }
    }
    std::vector<GroundPoint> line = roads_.lanePolyline(streets);
    if (def_.freeRide) startLineAt(line, at);
    // The goal: the point of the last street nearest the station's middle.
    size_t goal = line.size() - 1;
    std::optional<GroundPoint> stopAt;
    if (!def_.freeRide && !streets.empty()) {
        const DirectedStreet& last = streets.back();
        const GroundPoint mid = roads_.laneMiddle(last);
        float best = 1e9f;
        for (size_t i = 0; i < line.size(); ++i) {
            const float d = std::hypot(line[i].x - mid.x, line[i].z - mid.z);
            if (d < best) {
                best = d;
                goal = i;
            }
        }
        // A bay is no zone to roll into: the bus must stand inside its lines.
        if (roads_.endsInBay(levelNumber_) && stop + 1 == static_cast<int>(stops.size())) stopAt = mid;
    }
    driver_.follow(std::move(line), goal, stopAt);
}

// A tour planned on from mid-street starts where the bus is, not back at the street's start.
void Autopilot::startLineAt(std::vector<GroundPoint>& line, GroundPoint p) {
    size_t nearest = 0;
    float best = 1e9f;
    for (size_t i = 0; i < line.size(); ++i) {
        const float d = std::hypot(line[i].x - p.x, line[i].z - p.z);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (nearest + 2 < line.size())
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(nearest));
}

// A driver keeps clear of the cars in front: the speed that stops the bus a few metres short
// of the nearest traffic car in its path (the bus's width plus a margin, straight ahead).
float Autopilot::clearSpeedAhead(engine::GameObject& bus, float speed) const {
    constexpr float kHalfLength = 6.0f, kCarHalfLength = 2.3f, kHalfCorridor = 3.0f, kGap = 3.0f;
    const engine::Vec3 at = bus.transform().position();
    const engine::Quat toBus = bus.transform().rotation().inverse();
    float cap = 1e9f;
    for (engine::GameObject* car : lookups_.trafficCars()) {
        if (!car->activeInHierarchy()) continue;
        const engine::Vec3 local = toBus * (car->transform().position() - at);
        const float look = kHalfLength + kCarHalfLength + kGap + std::max(0.0f, speed) * 2.0f + 10.0f;
        if (local.z <= 0.0f || local.z > look || std::fabs(local.x) > kHalfCorridor) continue;
        const float gap = local.z - kHalfLength - kCarHalfLength - kGap;
        cap = std::min(cap, std::max(0.0f, gap * 0.5f));
    }
    return cap;
}

void Autopilot::driveBus(engine::GameObject& bus) {
    auto* work = bus.getComponent<BusWorking>();
    const bool inHand = work->vehicleControls == nullptr || work->vehicleControls->activeInHierarchy();
    auto* rb = bus.getComponent<engine::Rigidbody>();
    if (!inHand || (rb && rb->isKinematic())) {
        releaseHands(&bus);
        return;
    }
    constexpr float kTourReplan = 150.0f;  // m left on a free-ride tour when the next one is planned
    constexpr float kLost = 12.0f;         // m off its lane: on no road (the asphalt is 14 m wide)
    const bool tourEnding = def_.freeRide && driver_.hasLine() && driver_.metresToGoal() < kTourReplan;
    if (plannedStop_ != work->taskTotal || !driver_.hasLine() || tourEnding) planLeg(bus, work->taskTotal);
    if (done_) return;
    auto* vc = bus.getComponent<engine::VehicleController>();
    const engine::Vec3 p = bus.transform().position();
    const float speed = vc ? vc->forwardSpeed() : 0.0f;
    const DriveCommand c = driver_.drive({p.x, p.z}, yawOf(bus), speed, clearSpeedAhead(bus, speed));
    hands(c, bus);
    if (def_.freeRide && driver_.offLine() > kLost) {
        releaseHands(&bus);
        finishLevel(false, "the bus left the roads");
        done_ = true;
        return;
    }
    if (std::getenv("CITYBUS_AUTOPILOT_TRACE") && framesInScene_ % 5 == 0) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "autopilot: wheel %.1f at %.1f %.2f %.1f grounded %d yaw %.0f v %.1f goal %.0f m off "
                      "%.1f steer %.2f gas %.2f brake %.2f",
                      vc ? vc->steerAngle() : 0.0f, p.x, p.y, p.z, vc && vc->wheelGrounded(0) ? 1 : 0,
                      yawOf(bus), vc ? vc->forwardSpeed() : 0.0f, driver_.metresToGoal(), driver_.offLine(),
                      c.steer, c.throttle, c.brake);
        engine::log(line);
    }
}

// Holds a button down while `want` is true and lets it go otherwise. A hold the UI let go
// itself (the panel was hidden meanwhile) is lifted first, so that the finger can press again.
void Autopilot::hold(const char* operation, bool want, bool& held) {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
    engine::GameObject* b = lookups_.button(operation);
    if (!ui || !b) return;
    if (held && !b->getComponent<engine::ui::Button>()->isPressed()) {
        (void)ui->pressUp(*b);
        held = false;
    }
    if (want && !held) {
        // A finger goes down only where the button shows: on whatever covers it, it would
        // press that instead.
        using Shown = engine::ui::UiSystem::Shown;
        const Shown got =
            b->getComponent<engine::ui::RectTransform>() ? ui->pressDownWhereShown(*b) : Shown::Covered;
        if (got == Shown::Covered) {
            if (std::getenv("CITYBUS_AUTOPILOT_TRACE"))
                engine::log(std::string("autopilot: could not press ") + operation + ": it is covered");
            return;
        }
        held = got == Shown::Held;
        if (!held) {
            (void)ui->pressUp(*b);  // something lay on top: the finger comes off again
            if (std::getenv("CITYBUS_AUTOPILOT_TRACE"))
                engine::log(std::string("autopilot: could not press ") + operation);
        }
    } else if (!want && held) {
        (void)ui->pressUp(*b);
        held = false;
    }
}

void Autopilot::hands(const DriveCommand& c, engine::GameObject& bus) {
    const float steer = c.steer, throttle = c.throttle, brake = c.brake;
    if (directInputs_) {
        if (auto* vc = bus.getComponent<engine::VehicleController>())
            vc->setInputs(steer, throttle, brake, c.handbrake ? 1.0f : 0.0f);
        return;
    }
    if (tilt_) {
        // The device leans by as much as the settings ask for this steering.
        const float factor = std::max(0.1f, tiltFactor());
        engine::Input::setAccelerometer({std::clamp(steer / factor, -1.0f, 1.0f), -1.0f, 0.0f});
    } else {
        // Steering buttons: a driver watches the front wheels and holds the button that turns
        // them toward the angle wanted; let go, they run back to the middle.
        auto* wheels = bus.getComponent<engine::VehicleController>();
        const float err = c.wheelDeg - (wheels ? wheels->steerAngle() : 0.0f);
        // A release writes "no steering" whatever else is held: let go first, then press.
        const bool wantLeft = err<-0.8f, wantRight = err> 0.8f;
        if (!wantLeft) hold("LeftButtonPressed", false, left_);
        if (!wantRight) hold("RightButtonPressed", false, right_);
        if (wantLeft) hold("LeftButtonPressed", true, left_);
        if (wantRight) hold("RightButtonPressed", true, right_);
    }
    // The pedals too: held for as many frames as the speed asks. Rolling backwards, the feet
    // come off until the bus stands: with the automatic gearbox the race pedal would keep
    // it reversing.
    auto* vc = bus.getComponent<engine::VehicleController>();
    const bool backwards = vc && vc->forwardSpeed() < -0.3f;
    gasDuty_ += backwards ? 0.0f : throttle;
    const bool gas = gasDuty_ >= 1.0f;
    if (gas) gasDuty_ -= 1.0f;
    // The brake is the reverse pedal while rolling forward (the handbrake only locks the rear
    // wheels); near a standstill it would start reversing, so the foot comes off.
    const bool rolling = vc && vc->forwardSpeed() > 1.0f;
    const bool wantBrake = brake > 0.2f && rolling && !gas;
    hold("BreakButtonPressed", c.handbrake, handbrake_);
    if (!gas) hold("RaceButtonPressed", false, gas_);
    if (!wantBrake) hold("ReverseButtonPressed", false, brake_);
    if (gas) hold("RaceButtonPressed", true, gas_);
    if (wantBrake) hold("ReverseButtonPressed", true, brake_);
}

void Autopilot::releaseHands(engine::GameObject* bus) {
    if (directInputs_) {
        if (auto* vc = bus ? bus->getComponent<engine::VehicleController>() : nullptr)
            vc->setInputs(0, 0, 1, 0);
        return;
    }
    engine::Input::setAccelerometer({0.0f, -1.0f, 0.0f});
    hold("RaceButtonPressed", false, gas_);
    hold("ReverseButtonPressed", false, brake_);
    hold("LeftButtonPressed", false, left_);
    hold("RightButtonPressed", false, right_);
    hold("BreakButtonPressed", false, handbrake_);
}

}  // namespace app
