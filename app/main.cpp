#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/InputFrame.h"

namespace {

int run(const app::Options& o) {
    if (o.logFile && !engine::Log::openFile(*o.logFile)) return 2;
    if (o.seed) engine::Random::seed(*o.seed);
    if (!o.headless) engine::Log::write("no window in this build yet: running headless");

    engine::Engine engine;
    engine.addSubsystem(std::make_unique<engine::InputFrame>());
    if (engine.sceneSource() && !engine.loadSceneNow(o.scene)) return 2;

    if (o.frames) engine.runFrames(*o.frames);
    else if (o.seconds) engine.runSeconds(*o.seconds);
    else engine.runSeconds(10.0f);
    return engine.quitRequested().value_or(0);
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
    return run(*options);
}
