#include "app/AutopilotRun.h"

#include <cstdio>
#include <fstream>

#include "app/Autopilot.h"
#include "app/ReplayKeeper.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace app {

AutopilotRun::AutopilotRun(engine::Engine& engine, const Options& o, const std::string& contentDir,
                           ReplayKeeper* keeper)
    : engine_(engine), options_(o), keeper_(keeper) {
    engine::Result<RoadGraph> roads = RoadGraph::load(contentDir + "/roads.json");
    if (!roads) {
        std::fprintf(stderr, "citybus: %s\n", roads.error().c_str());
        return;
    }
    AutopilotDef def;
    def.freeRide = *o.autoplay == "free-ride";
    def.levels = def.freeRide ? 1 : o.levels;
    def.bus = o.bus;
    if (o.seconds) def.freeRideSeconds = *o.seconds;
    if (keeper) def.failureReplay = [keeper] { return keeper->failureReplay(); };
    pilot_ = std::make_unique<Autopilot>(def, std::move(roads).value());
    // stdout carries the autopilot's own lines; the game's log goes to --log alone.
    engine::Log::setStdout(false);
    // Fifteen simulated minutes a level at most: a level that long has gone wrong.
    limit_ = 60.0 + 900.0 * def.levels + def.freeRideSeconds;
    simulatedFrom_ = engine::Time::unscaledTime();
    wallFrom_ = std::chrono::steady_clock::now();
}

AutopilotRun::~AutopilotRun() = default;

bool AutopilotRun::step() {
    if (!pilot_ || engine_.quitRequested() || engine::Time::unscaledTime() >= limit_) return false;
    // --frames bounds a run (a screenshot of the road, say) before the autopilot has finished.
    if (options_.frames && frame_ >= *options_.frames) return false;
    if (!pilot_->act(engine_)) return false;
    engine_.frame(engine::Time::kFixedDeltaTime);
    ++frame_;
    return true;
}

int AutopilotRun::finish() {
    if (!pilot_) return 2;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallFrom_).count();
    const double simulated = engine::Time::unscaledTime() - simulatedFrom_;
    if (engine::Time::unscaledTime() >= limit_) std::printf("autoplay: stopped after %.0f s\n", limit_);
    // A run that failed without a failed level's line (stopped, stuck on a dialog) names the
    // level's replay too.
    const bool levelLineNamedIt = !pilot_->results().empty() && !pilot_->results().back().complete;
    if (keeper_ && pilot_->exitStatus() != 0 && !levelLineNamedIt)
        if (const std::string replay = keeper_->failureReplay(); !replay.empty())
            std::printf("autoplay: replay %s\n", replay.c_str());
    std::printf("%s\n", pilot_->summary().c_str());
    if (options_.report) {
        std::ofstream out(*options_.report);
        out << pilot_->reportJson(simulated, wall) << "\n";
        // A full disk shows only when the buffer goes out: check after closing, not before.
        out.close();
        if (!out) {
            std::fprintf(stderr, "citybus: cannot write the report %s\n", options_.report->c_str());
            return 2;
        }
    }
    return pilot_->exitStatus();
}

int runAutopilot(engine::Engine& engine, const Options& o, const std::string& contentDir,
                 ReplayKeeper* keeper) {
    AutopilotRun run(engine, o, contentDir, keeper);
    while (run.step()) {}
    return run.finish();
}

}  // namespace app
