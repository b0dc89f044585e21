// Renders the game's fixed set of views into a folder as PNG files, the same pictures on every
// run: each menu screen; then the autopilot plays career level 1 and the level is caught in its
// chase, cockpit, door and map views, at a station while the passengers board, and at a
// junction with traffic. Deterministic: the fixed-step clock, a fixed random seed, a fresh save
// folder and no network (so no advert comes up on the wall clock's say).
//
//   citybus_screenshots OUT_DIR      (scripts/screenshots runs it into docs/screenshots)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/InstallLayout.h"
#include "engine/platform/Reachability.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/setup/EngineComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/GameComponents.h"
#include "game/driving/CameraController.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"
#include "game/saved/VehicleSettingsSource.h"

namespace {

using engine::GameObject;

constexpr int kWidth = 960, kHeight = 540;
constexpr double kLevelLimit = 600.0;  // game seconds: the autopilot has long finished level 1

class Shots {
public:
    explicit Shots(std::string out) : out_(std::move(out)) {}

    bool take(const std::string& name) {
        const std::string path = out_ + "/" + name + ".png";
        if (!engine::saveScreenshot(path)) return false;
        std::printf("screenshots: %s\n", path.c_str());
        ++taken_;
        return true;
    }
    [[nodiscard]] int taken() const { return taken_; }

private:
    std::string out_;
    int taken_ = 0;
};

// The shown, uncovered button that calls `operation`, as a finger would find it.
GameObject* shownButton(const char* operation) {
    GameObject* found = nullptr;
    engine::World::current().forEachObject([&](GameObject& o) {
        auto* b = o.getComponent<engine::ui::Button>();
        if (!b || !b->calls(operation) || !o.activeInHierarchy() || !b->interactable()) return;
        auto* r = o.getComponent<engine::ui::RectTransform>();
        GameObject* top = r ? engine::ui::UiSystem::current()->raycast(r->screenCenter()) : nullptr;
        if (top && o.isAncestorOf(*top)) found = &o;
    });
    return found;
}

bool press(engine::Engine& engine, const char* operation) {
    GameObject* b = shownButton(operation);
    if (!b || !engine::ui::UiSystem::current()->click(*b)) return false;
    engine.runSeconds(0.5f);
    return true;
}

// The consent question and the like: answered as a player would, so the screen shows.
void closeOverlays(engine::Engine& engine) {
    for (int i = 0; i < 5; ++i) {
        bool closed = false;
        for (const char* op : {"CloseAd", "ConsentYes", "NotNow", "CloseDebugger"})
            closed = press(engine, op) || closed;
        if (!closed) return;
    }
}

GameObject* find(const char* path) { return GameObject::find(path); }

// The bus in play: the active child of Buses.
GameObject* busInPlay() {
    GameObject* buses = find("Buses");
    if (!buses) return nullptr;
    for (int i = 0; i < buses->childCount(); ++i)
        if (GameObject* b = buses->child(i); b && b->activeInHierarchy()) return b;
    return nullptr;
}

// True once the first waiting passenger (the first shown object tagged "passenger") has left
// her place for the bus; `waitingAt` keeps where she stood.
bool boardingStarted(std::optional<engine::Vec3>& waitingAt) {
    GameObject* first = GameObject::findWithTag("passenger");
    if (!first) return false;
    const engine::Vec3 p = first->transform().position();
    if (!waitingAt) waitingAt = p;
    return (p - *waitingAt).length() > 1.0f;
}

// A camera of our own over everything else for one picture, then gone.
bool lookFrom(engine::Engine& engine, Shots& shots, const std::string& name, engine::Vec3 eye,
              engine::Vec3 at, bool hideHud) {
    GameObject* hud = find("Hud");
    GameObject* overlay = find("Overlay");
    if (hideHud) {
        if (hud) hud->setActive(false);
        if (overlay) overlay->setActive(false);
    }
    GameObject* cam = GameObject::create("ScreenshotCamera");
    cam->transform().setPosition(eye);
    cam->transform().lookAt(at);
    auto& c = cam->addComponent<engine::Camera>();
    c.depth = 50;
    c.fieldOfView = 55;
    c.farClipPlane = 700;
    c.clearFlags = engine::Camera::Clear::Sky;
    c.backgroundColor = {0.56f, 0.76f, 0.91f, 1};
    engine.runFrames(1);
    const bool ok = shots.take(name);
    engine::GameObject::destroy(cam);
    if (hideHud) {
        if (hud) hud->setActive(true);
        if (overlay) overlay->setActive(true);
    }
    engine.runFrames(1);
    return ok;
}

bool menus(engine::Engine& engine, Shots& shots) {
    const char* names[] = {"01-startup", "02-main-menu", "03-mode-selection", "04-level-map", "05-garage"};
    for (int scene = 0; scene < 5; ++scene) {
        if (!engine.loadSceneNow(scene)) return false;
        engine.runSeconds(scene == 0 ? 1.0f : 2.0f);
        if (scene > 0) closeOverlays(engine);
        if (!shots.take(names[scene])) return false;
    }
    return true;
}

// Level 1 as the autopilot plays it; the pictures are taken at fixed moments of its run.
bool level(engine::Engine& engine, Shots& shots, game::RoadGraph roads) {
    PrefKeys::levelno.set(1);
    ModeSelection::FreeMoode = false;
    if (!engine.loadSceneNow(5)) return false;
    app::AutopilotDef def;
    app::Autopilot pilot(def, std::move(roads));
    bool driving = false;
    std::optional<engine::Vec3> waitingAt;
    double drivingSince = 0.0;
    while (engine::Time::unscaledTime() < kLevelLimit && pilot.act(engine)) {
        engine.frame(engine::Time::kFixedDeltaTime);
        GameObject* bus = busInPlay();
        GameObject* mainCamera = find("MainCamera");
        if (!bus || !mainCamera) continue;
        auto* chase = mainCamera->getComponent<engine::ChaseCamera>();
        if (!driving && chase && mainCamera->activeInHierarchy() && bus->transform().position().z > -200.0f) {
            if (drivingSince == 0.0) drivingSince = engine::Time::unscaledTime();
            if (engine::Time::unscaledTime() - drivingSince < 2.0) continue;
            driving = true;
            if (!shots.take("06-level-chase")) return false;
            chase->setCameraMode(engine::ChaseCameraMode::FirstPerson);
            engine.runFrames(2);
            if (!shots.take("07-level-cockpit")) return false;
            chase->setCameraMode(engine::ChaseCameraMode::ThirdPerson);
            // The town-centre junction, from a corner of it, with the cars going round it.
            if (!lookFrom(engine, shots, "08-junction-traffic", {-22, 16, -26}, {4, 0, 6}, true))
                return false;
        }
        if (driving && boardingStarted(waitingAt)) {
            engine.runSeconds(1.0f);  // the queue is on its way to the door
            if (!shots.take("09-level-door")) return false;
            // From the far pavement: the shelter, the bay and the bus with its queue.
            const engine::Transform& t = bus->transform();
            const engine::Vec3 side = t.rotation() * engine::Vec3{1, 0, 0};
            const engine::Vec3 eye =
                t.position() - side * 12.0f + t.forward() * 14.0f + engine::Vec3{0, 4.5f, 0};
            if (!lookFrom(engine, shots, "10-station-boarding", eye, t.position() + side * 4.0f, true))
                return false;
            if (!press(engine, "zoom")) return false;  // the MAP button
            engine.runSeconds(1.0f);
            if (!shots.take("11-level-map")) return false;
            return true;
        }
    }
    std::fprintf(stderr, "screenshots: level 1 ended before %s\n",
                 driving ? "the passengers boarded" : "it drove");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: citybus_screenshots OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "screenshots: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 2;
    }
    engine::registerComponents();
    game::registerComponents();
    game::installVehicleSettings();
    engine::ui::Font::addSearchFolder(engine::InstallLayout::fontsDir());
    engine::Log::setStdout(false);
    engine::Random::seed(1);
    engine::Reachability::force(engine::Reachability::Status::Offline);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "citybus-screenshots";
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    engine::Prefs::open(data.string());

    const std::string contentDir = engine::InstallLayout::contentDir();
    engine::Result<game::RoadGraph> roads = game::RoadGraph::load(contentDir + "/roads.json");
    if (!roads) {
        std::fprintf(stderr, "screenshots: %s\n", roads.error().c_str());
        return 2;
    }
    int status = 0;
    {
        engine::Engine engine;
        app::RuntimeDef def;
        def.hiddenWindow = true;
        def.contentDir = contentDir;
        def.dataDir = data.string();
        def.width = kWidth;
        def.height = kHeight;
        if (!app::assembleRuntime(engine, def)) return 2;
        Shots shots(out);
        if (!menus(engine, shots) || !level(engine, shots, std::move(roads).value())) status = 1;
        std::printf("screenshots: %d pictures in %s\n", shots.taken(), out.c_str());
        app::disassembleRuntime();
    }
    engine::Prefs::close();
    std::filesystem::remove_all(data, ec);
    return status;
}
