#include "app/AutopilotRun.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/Autopilot.h"
#include "app/ReplayKeeper.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace app {

int runAutopilot(engine::Engine& engine, const Options& o, const std::string& contentDir,
                 ReplayKeeper* keeper) {
    engine::Result<RoadGraph> roads = RoadGraph::load(contentDir + "/roads.json");
    if (!roads) {
        std::fprintf(stderr, "citybus: %s\n", roads.error().c_str());
        return 2;
    }
    AutopilotDef def;
    def.freeRide = *o.autoplay == "free-ride";
    def.levels = def.freeRide ? 1 : o.levels;
    def.bus = o.bus;
    if (o.seconds) def.freeRideSeconds = *o.seconds;
    if (keeper) def.failureReplay = [keeper] { return keeper->failureReplay(); };
    Autopilot pilot(def, std::move(roads).value());
    // stdout carries the autopilot's own lines; the game's log goes to --log alone.
    engine::Log::setStdout(false);

    // Fifteen simulated minutes a level at most: a level that long has gone wrong.
    const double limit = 60.0 + 900.0 * def.levels + def.freeRideSeconds;
    const double simulatedFrom = engine::Time::unscaledTime();
    const auto wallFrom = std::chrono::steady_clock::now();
    // --frames bounds a run (a screenshot of the road, say) before the autopilot has finished.
    for (long long frame = 0; !engine.quitRequested() && engine::Time::unscaledTime() < limit; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (!pilot.act(engine)) break;
        engine.frame(engine::Time::kFixedDeltaTime);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallFrom).count();
    const double simulated = engine::Time::unscaledTime() - simulatedFrom;
    if (engine::Time::unscaledTime() >= limit) std::printf("autoplay: stopped after %.0f s\n", limit);
    // A run that failed without a failed level's line (stopped, stuck on a dialog) names the
    // level's replay too.
    const bool levelLineNamedIt = !pilot.results().empty() && !pilot.results().back().complete;
    if (keeper && pilot.exitStatus() != 0 && !levelLineNamedIt)
        if (const std::string replay = keeper->failureReplay(); !replay.empty())
            std::printf("autoplay: replay %s\n", replay.c_str());
    std::printf("%s\n", pilot.summary().c_str());
    if (o.report) {
        std::ofstream out(*o.report);
        out << pilot.reportJson(simulated, wall) << "\n";
        // A full disk shows only when the buffer goes out: check after closing, not before.
        out.close();
        if (!out) {
            std::fprintf(stderr, "citybus: cannot write the report %s\n", o.report->c_str());
            return 2;
        }
    }
    return pilot.exitStatus();
}

}  // namespace app
