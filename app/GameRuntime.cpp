#include "app/GameRuntime.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/ReplayKeeper.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputFrame.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PrefsFrame.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/sdk/LocalServices.h"
#include "engine/sdk/WebLinks.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleSound.h"
#include "game/driving/RoadNetwork.h"
#include "game/menus/LanguageSwitch.h"
#include "game/menus/TextScaleSetting.h"
#include "game/saved/PrefKeys.h"
#include "game/saved/SaveFailedNotice.h"

namespace app {

namespace {
constexpr const char* kWindowTitle = "City Bus";
// The level's scene file is the one whose reading is felt (about 30 ms on a weak machine, the
// menus' files a few): in a window it is read in slices of this much at the end of the menus'
// frames, so that entering the level only builds it.
constexpr double kReadAheadSliceSeconds = 0.004;
}  // namespace

bool assembleRuntime(engine::Engine& engine, const RuntimeDef& def) {
    engine::Window* window = nullptr;
    if (def.windowed) {
        engine::WindowDef wd;
        wd.title = kWindowTitle;
        wd.hidden = def.hiddenWindow;
        wd.width = def.width;
        wd.height = def.height;
        auto w = engine::Window::create(wd);
        if (!w) {
            // Playing on unseen is no use to anybody: say why (the line above) and how to run.
            engine::Log::error(
                "citybus: no window could be opened; run with --headless to play without a window");
            return false;
        }
        window = &engine.addSubsystem(std::move(w));
    }
    const bool headless = window == nullptr;
    if (def.addInputBoundary) def.addInputBoundary(engine);
    engine.addSubsystem(std::make_unique<engine::InputFrame>());
    engine.addSubsystem(std::make_unique<engine::PrefsFrame>());
    // Without a window nothing draws the UI: it takes presses but builds no meshes.
    engine.addSubsystem(std::make_unique<engine::ui::UiSystem>()).setDrawing(!headless);
    applyTextScale();
    engine::AudioSystemDef audio;
    audio.openDevice = !headless;
    engine.addSubsystem(std::make_unique<engine::AudioSystem>(audio));
    // The vehicles' engines, gears and tyres play through the mixer.
    engine::VehicleSound::install();
    engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());

    // The game's links go to the system's opener, which only launches a browser in a window.
    engine::setUrlLaunching(!headless);
    engine::sdk::WebLinks::setOpener([](const std::string& url) { engine::openUrl(url); });
    engine::sdk::LocalServices::install(engine, def.contentDir, def.dataDir, headless);

    if (window) {
        if (auto r = engine::Renderer::create(*window)) engine.addSubsystem(std::move(r));
    }
    // The models the scenes place are read from the same content, when first placed.
    engine::ModelLibrary::setFolder(def.contentDir + "/models");
    if (const auto installed = engine::SceneLoader::install(engine, def.contentDir); !installed) {
        std::fprintf(stderr, "citybus: cannot read the game's content in %s: %s\n", def.contentDir.c_str(),
                     installed.error().c_str());
        return false;
    }
    // Headless runs read nothing ahead: no frame there is waited for.
    if (!headless) engine.setReadAhead({kLevelScene}, kReadAheadSliceSeconds);
    return true;
}

void applyTextScale() { TextScaleSetting::apply(); }

void addNotices(const std::string& contentDir) {
    engine::GameObject* notices = engine::GameObject::create("Notices");
    notices->addComponent<SaveFailedNotice>();
    notices->addComponent<LanguageSwitch>().stringsFolder = contentDir + "/strings";
    (void)notices->addComponent<RoadNetwork>().load(contentDir + "/roads.json");
    notices->dontDestroyOnLoad();
}

void disassembleRuntime() {
    engine::sdk::LocalServices::uninstall();
    engine::sdk::WebLinks::setOpener(nullptr);
}

}  // namespace app
