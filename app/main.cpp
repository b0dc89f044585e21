#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/InputFrame.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/ContentCheck.h"
#include "engine/scene_io/SceneDump.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/sdk/LocalServices.h"

namespace {

int checkContent(const std::string& contentDir) {
    std::vector<std::string> faults = engine::ContentCheck::run(contentDir);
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

int play(const app::Options& o, const std::string& contentDir) {
    if (!o.headless) engine::Log::write("no window in this build yet: running headless");
    engine::Engine engine;
    engine.addSubsystem(std::make_unique<engine::InputFrame>());
    // The local advert network, analytics file and rating prompt stand in for the outside services.
    [[maybe_unused]] const engine::sdk::LocalServices services = engine::sdk::LocalServices::install(
        engine, contentDir, engine::DataFolder::resolve(o.dataDir), o.headless);
    if (!engine::SceneLoader::install(engine, contentDir) || !engine.loadSceneNow(o.scene)) {
        std::fprintf(stderr, "citybus: cannot start at build index %d (see the log above)\n", o.scene);
        return 2;
    }
    if (o.frames) engine.runFrames(*o.frames);
    else if (o.seconds) engine.runSeconds(*o.seconds);
    else engine.runSeconds(10.0f);
    return engine.quitRequested().value_or(0);
}

int run(const app::Options& o) {
    const std::string contentDir = engine::SceneLoader::defaultContentDir();
    if (o.checkContent) return checkContent(contentDir);
    if (o.dumpScene) return dumpScene(contentDir, *o.dumpScene);

    if (o.logFile && !engine::Log::openFile(*o.logFile)) return 2;
    if (o.seed) engine::Random::seed(*o.seed);
    // stdout carries the listing alone; faults found on opening still reach stderr.
    if (o.printPrefs) engine::Log::setStdout(false);
    engine::Prefs::open(engine::DataFolder::resolve(o.dataDir));
    if (o.printPrefs) {
        engine::Prefs::dump(std::cout);
        return 0;
    }
    return play(o, contentDir);
}

}  // namespace

int main(int argc, char** argv) {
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
    int status = run(*options);
    engine::Prefs::close();
    return status;
}
