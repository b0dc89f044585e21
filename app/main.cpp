#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AutopilotRun.h"
#include "app/GameRuntime.h"
#include "app/GameStateDigest.h"
#include "app/Options.h"
#include "app/ReplayKeeper.h"
#include "app/ReplayRun.h"
#include "app/RunLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/GlDriverWarmup.h"
#include "engine/platform/Input.h"
#include "engine/platform/InstallLayout.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/PageProbe.h"
#include "engine/platform/Reachability.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Quality.h"
#include "engine/render/Screenshot.h"
#include "engine/replay/BuildIdentity.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/scene_io/SceneDump.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/setup/ContentCheck.h"
#include "engine/setup/EngineComponents.h"
#include "engine/ui/Font.h"
#include "game/GameComponents.h"
#include "game/driving/KeyBindings.h"
#include "game/driving/RoadGraph.h"
#include "game/menus/FPSDisplay.h"
#include "game/menus/LanguageSwitch.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/OptionsScreen.h"
#include "game/saved/PrefKeys.h"
#include "game/saved/VehicleSettingsSource.h"

namespace {

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A window needs a display; SDL would otherwise fall back to a driver that shows nothing. Any
// SDL_VIDEODRIVER asked for (offscreen included) is the caller's choice.
bool displayAvailable() {
    return envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

// A fatal signal writes the level's replay beside the kept log and leaves a last line naming it,
// then ends the process as the signal would.
void onFatalSignal(int signal) {
    engine::Log::crashed(signal, engine::ReplayRecorder::writeOnCrash());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The kept log's folder (where failures' replays go too), or empty when no log is kept.
std::string keepLog() {
    const std::string dir = engine::InstallLayout::stateDir();
    if (std::string why = engine::DataFolder::create(dir); !why.empty()) {
        std::fprintf(stderr, "citybus: no log kept (%s)\n", why.c_str());
        return {};
    }
    if (!engine::Log::openKept(dir + "/citybus.log")) return {};
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(s, onFatalSignal);
    return dir;
}

int checkContent(const std::string& contentDir) {
    engine::Log::setStdout(false);  // the check builds every scene: their own lines are not faults
    std::vector<std::string> faults = engine::ContentCheck::run(contentDir);
    // The autopilot's road graph, which only the executable reads.
    if (const auto roads = game::RoadGraph::load(contentDir + "/roads.json"); !roads)
        faults.push_back(roads.error());
    for (std::string& f : LanguageSwitch::check(contentDir)) faults.push_back(std::move(f));
    for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return faults.empty() ? 0 : 2;
}

int dumpScene(const std::string& contentDir, int index) {
    engine::Log::setStdout(false);  // stdout carries the JSON alone
    std::optional<std::string> dump = engine::SceneDump::scene(contentDir, index);
    if (!dump) {
        std::fprintf(stderr, "citybus: cannot load build index %d\n", index);
        return 2;
    }
    std::fputs(dump->c_str(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// Once the run has ended: the store closed and the logs written out. Returns `status`.
int closeDown(int status) {
    engine::Prefs::close();
    engine::Log::flush();
    engine::Log::closeKept();
    return status;
}

// The game's state as a replay checks it and the device's tilt, as one JSON object: what a
// hosting page may read.
std::string stateAsJson() {
    app::GameStateDigest digest;
    const auto names = digest.names();
    std::vector<double> values(names.size());
    digest.sample(values);
    std::string out = "{";
    for (std::size_t i = 0; i < names.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%.9g", std::isfinite(values[i]) ? values[i] : 0.0);
        out += (i ? ",\"" : "\"") + std::string(names[i]) + "\":" + number;
    }
    // The device's tilt as the game reads it (g; leaning right is +x), and the screen it lays
    // out for (pixels).
    char tilt[96];
    const engine::Vec2 screen = engine::Input::screenSize();
    std::snprintf(tilt, sizeof tilt, ",\"tilt.x\":%.6g,\"screen.w\":%.0f,\"screen.h\":%.0f",
                  static_cast<double>(engine::Input::accelerometer().x), static_cast<double>(screen.x),
                  static_cast<double>(screen.y));
    return out + tilt + "}";
}

// What a run holds while its frames go on: in a browser they outlive play() itself.
struct Session {
    explicit Session(app::ReplayKeeperDef def) : replays(std::move(def)) {}
    app::ReplayKeeper replays;
    engine::Engine engine;
    std::unique_ptr<app::AutopilotRun> pilot;  // with --autoplay
    std::unique_ptr<app::RunLoop> loop;        // otherwise
};

int play(const app::Options& o, const std::string& contentDir, const std::string& dataDir,
         const std::string& logFolder) {
    if (o.network) engine::Reachability::force(engine::Reachability::parse(*o.network));
    FPSDisplay::forceShown = o.showFps;
    auto s = std::make_shared<Session>(
        app::ReplayKeeperDef{engine::BuildIdentity::of(app::version()), contentDir, logFolder, o.record});
    // The GL driver loads on a worker while the display is opened; started after the build
    // identity, which reads the loaded libraries under the loader's lock that the worker holds.
    if (!o.headless) engine::GlDriverWarmup::start();
    app::RuntimeDef def;
    def.windowed = !o.headless;
    def.contentDir = contentDir;
    def.dataDir = dataDir;
    def.addInputBoundary = [keeper = &s->replays](engine::Engine& e) { keeper->install(e); };
    if (!app::assembleRuntime(s->engine, def)) return 2;
    OptionsScreen::applyGraphics();  // the saved options; the window takes them at its first frame
    if (o.renderScale) engine::Quality::setRenderScale(*o.renderScale);
    app::addNotices(contentDir);
    engine::PageProbe::set(stateAsJson);
    // Straight into the level scene: the choices the menus would have stored come first.
    if (o.scene == 5) {
        if (o.level) PrefKeys::levelno.set(*o.level);
        if (o.bus) PrefKeys::vehicle.set(*o.bus);
        ModeSelection::FreeMoode = o.freeRide || (o.autoplay && *o.autoplay == "free-ride");
    }
    if (!s->engine.loadSceneNow(o.scene)) {
        std::fprintf(stderr, "citybus: cannot start at build index %d (see the log above)\n", o.scene);
        app::disassembleRuntime();
        return 2;
    }
    if (o.autoplay)
        s->pilot = std::make_unique<app::AutopilotRun>(s->engine, o, contentDir, &s->replays);
    else
        s->loop = std::make_unique<app::RunLoop>(s->engine, o);
    auto status = std::make_shared<int>(0);
    engine::MainLoop::run([s] { return s->pilot ? s->pilot->step() : s->loop->step(); },
                          [s, status, screenshot = o.screenshot] {
                              *status = s->pilot ? s->pilot->finish() : s->loop->status();
                              if (screenshot && !engine::saveScreenshot(*screenshot)) *status = 2;
                              if (!s->replays.finish()) *status = 2;
                              engine::PageProbe::set(nullptr);
                              app::disassembleRuntime();
                              if (engine::MainLoop::framesPending())
                                  engine::MainLoop::ended(closeDown(*status));
                          });
    return *status;
}

int run(const app::Options& o) {
    engine::registerComponents();
    game::registerComponents();
    game::installVehicleSettings();
    const std::string contentDir = o.contentDir ? *o.contentDir : engine::InstallLayout::contentDir();
    engine::ui::Font::addSearchFolder(engine::InstallLayout::fontsDir());
    if (o.printKeyTable) {
        std::fputs(KeyBindings::defaultsTable().c_str(), stdout);
        return 0;
    }
    if (o.checkContent) return checkContent(contentDir);
    if (o.dumpScene) return dumpScene(contentDir, *o.dumpScene);

    if (o.logFile && !engine::Log::openFile(*o.logFile)) return 2;
    if (o.seed) engine::Random::seed(*o.seed);
    if (o.replay) {
        if (!o.headless && !displayAvailable()) {
            std::fprintf(stderr, "citybus: no display to open a window on; replay with --headless\n");
            return 2;
        }
        return app::runReplay(o, contentDir);
    }
    // stdout carries the listing alone; faults found on opening still reach stderr.
    if (o.printPrefs) engine::Log::setStdout(false);
    const std::string dataDir = engine::DataFolder::resolve(o.dataDir);
    engine::Prefs::open(dataDir);
    if (o.printPrefs) {
        engine::Prefs::dump(std::cout);
        return 0;
    }
    if (!o.headless && !displayAvailable()) {
        std::fprintf(stderr,
                     "citybus: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                     "run with --headless to play without a window\n");
        return 2;
    }
    const std::string logFolder = keepLog();
    return play(o, contentDir, dataDir, logFolder);
}

}  // namespace

int main(int argc, char** argv) {
    // Lines reach a pipe or a file as they are written, and a reader that goes away (citybus |
    // head) ends nothing: writes to it fail quietly instead of killing the game.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<app::Options> options = app::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "citybus: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("%s\n", app::version().c_str());
        return 0;
    }
    const int status = run(*options);
    // In a browser the frames run after main has returned; the last of them closes down.
    if (engine::MainLoop::framesPending()) return 0;
    return closeDown(status);
}
