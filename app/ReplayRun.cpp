/*
 * Plays a recorded run back through the real game and reports whether it went the same way. The
 * file's build and content are checked first, then save data, random state and settings are
 * restored from its header, and only then is the engine assembled with a player at the input
 * boundary. The loop runs fixed steps, paced by the viewer's clock in a window and unpaced without
 * one. The exit status is 0 when every check matched, 1 on a divergence and 2 when something could
 * not be read, set up or saved.
 */
#include "app/ReplayRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/GameRuntime.h"
#include "app/GameStateDigest.h"
#include "app/LevelOutcome.h"
#include "app/ReplayKeeper.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/replay/BuildIdentity.h"
#include "engine/replay/ContentHash.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayReader.h"
#include "engine/ui/UiSystem.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelManager.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A scratch folder for what the services write while the replay plays (analytics), removed after.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        // mkdtemp() replaces the X's in place, so this has to be a writable array and not a
        // pointer to a literal. On failure `path` stays empty, which runReplay() tests.
        char name[] = "/tmp/citybus-replay-XXXXXX";
        if (const char* made = ::mkdtemp(name)) path = made;
    }
    ~ScratchFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The level's end, as the autopilot prints it, so that a recorded autopilot run and its replay
// can be compared line by line.
struct LevelLines {
    // Unscaled time at which play() last saw the level scene load; the "complete in" seconds count
    // from it.
    double levelStart = 0.0;
    engine::Connection ended;
    LevelLines() {
        ended = GameCompleteScript::levelEnded.connect([this] {
            const LevelOutcome o = levelOutcome();
            char line[200];
            if (o.complete)
                std::snprintf(line, sizeof line, "level %d complete in %.1f s", LevelManager::LevelNumber,
                              engine::Time::unscaledTime() - levelStart);
            else
                std::snprintf(line, sizeof line, "level %d failed: %s", LevelManager::LevelNumber,
                              o.reason.c_str());
            // Printed and logged separately, because runReplay() turns the log's own stdout off.
            std::printf("%s\n", line);
            engine::log(line);
        });
    }
};

// Paused in a window: the platform is still polled (the viewer keys, closing the window) and the
// last frame drawn again with the label, but no frame of the game runs.
void idle(engine::Engine& engine, engine::Window& window, engine::ReplayPlayer& player) {
    window.beginFrame();
    player.readControls();
    player.render();
    if (auto* ui = engine.subsystem<engine::ui::UiSystem>()) ui->render();
    if (auto* r = engine.subsystem<engine::Renderer>()) r->render();
    engine::Input::newFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// Runs until the recording is used up, the engine is asked to quit or --frames is reached.
// `frames` goes up only after a game frame, so idling and waiting do not use up the limit.
void play(engine::Engine& engine, engine::ReplayPlayer& player, LevelLines& lines, const Options& o) {
    engine::Window* window = engine.subsystem<engine::Window>();
    player.setLabelShown(window != nullptr);
    int loads = engine.sceneLoadCount();
    Clock::time_point last = Clock::now();
    double owed = 0.0;  // seconds of replay the viewer's clock is ahead by
    for (long long frames = 0; player.hasFrame() && !engine.quitRequested();) {
        if (o.frames && frames >= *o.frames) break;
        if (window) {
            engine::ReplayPlayer::Controls& c = player.controls();
            const Clock::time_point now = Clock::now();
            // At speed 2, 10 ms of the viewer's time owe 20 ms of replay. Speed changes how often
            // a frame runs, never the length of its step, which must stay as it was for the checks
            // to match.
            owed += std::chrono::duration<double>(now - last).count() * c.speed;
            last = now;
            if (c.paused && c.stepFrames == 0) {
                // Time spent paused is not owed, otherwise resuming would start with a burst of
                // frames.
                owed = 0.0;
                idle(engine, *window, player);
                continue;
            }
            // A single step runs at once, without waiting for owed time.
            if (c.paused)
                --c.stepFrames;
            else if (owed < engine::Time::kFixedDeltaTime) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            } else {
                // The cap limits catching up after a stall: with 0.02 s steps, a 1 s hitch leaves
                // 0.25 s owed, about 12 frames, instead of 0.98 s.
                owed = std::min(owed - engine::Time::kFixedDeltaTime, 0.25);
            }
        }
        engine.frame(engine::Time::kFixedDeltaTime);
        ++frames;
        // Compares the load count and not the scene index, so loading the level scene again
        // restarts the clock too.
        if (engine.sceneLoadCount() != loads) {
            loads = engine.sceneLoadCount();
            if (engine.currentSceneIndex() == kLevelScene) lines.levelStart = engine::Time::unscaledTime();
        }
    }
}

}  // namespace

// `o.replay` must be set: it is read without a check.
int runReplay(const Options& o, const std::string& contentDir) {
    std::string error;
    std::optional<engine::ReplayReader> reader = engine::ReplayReader::load(*o.replay, error);
    if (!reader) {
        std::fprintf(stderr, "citybus: %s\n", error.c_str());
        return 2;
    }
    // A copy, because the reader itself is moved into the player further down while the header is
    // still needed.
    const engine::ReplayHeader header = reader->header();
    const std::string build = engine::BuildIdentity::of(version());
    if (header.build != build) {
        std::fprintf(stderr,
                     "citybus: %s was recorded by another build (%s; this is %s): play it with that build\n",
                     o.replay->c_str(), header.build.c_str(), build.c_str());
        return 2;
    }
    if (header.contentHash != engine::ContentHash::of(contentDir)) {
        std::fprintf(stderr,
                     "citybus: %s was recorded on other content than %s: play it with the content it was "
                     "recorded on\n",
                     o.replay->c_str(), contentDir.c_str());
        return 2;
    }
    // Declared ahead of the engine, so the folder is removed after the engine has gone.
    ScratchFolder scratch;
    if (scratch.path.empty()) {
        std::fprintf(stderr, "citybus: no scratch folder for the replay in /tmp\n");
        return 2;
    }
    // The recorded save data, in memory: the player's own save is never opened.
    engine::Prefs::openInMemory();
    // Filled in before assembleRuntime(), which already applies the saved text scale.
    for (const engine::PrefEntry& e : header.saveData) {
        if (e.type == engine::PrefType::Int)
            engine::Prefs::setInt(e.key, e.intValue);
        else
            engine::Prefs::setFloat(e.key, e.floatValue);
    }
    engine::Random::seed(header.randomState);
    ReplayKeeper::applySetup(header);
    engine::Input::setScreen({static_cast<float>(header.width), static_cast<float>(header.height)}, 96.0f);
    // stdout carries the replay's own lines; the game's log goes to --log alone.
    engine::Log::setStdout(false);

    // Outside the engine's block, since the player holds a pointer to the digest for as long as
    // the engine lives.
    GameStateDigest digest;
    LevelLines lines;
    int status = 0;
    {
        engine::Engine engine;
        // Set by the callback below, which assembleRuntime() calls before it can return true.
        engine::ReplayPlayer* player = nullptr;
        RuntimeDef def;
        def.windowed = !o.headless;
        def.contentDir = contentDir;
        def.dataDir = scratch.path;
        def.width = header.width;
        def.height = header.height;
        def.addInputBoundary = [&](engine::Engine& e) {
            player = &e.addSubsystem(std::make_unique<engine::ReplayPlayer>(e, std::move(*reader), &digest));
        };
        if (!assembleRuntime(engine, def)) return 2;
        addNotices(contentDir);
        if (!engine.loadSceneNow(header.startScene)) {
            std::fprintf(stderr, "citybus: cannot start the replay at build index %d (see the log above)\n",
                         header.startScene);
            disassembleRuntime();
            return 2;
        }
        play(engine, *player, lines, o);
        // A divergence is reported ahead of damage to the file, and only one of the two is. If the
        // run was stopped early, the "matched" line speaks for the frames it counts.
        if (player->divergence()) {
            std::printf("%s\n", player->divergence()->c_str());
            status = 1;
        } else if (!player->damage().empty()) {
            std::fprintf(stderr, "citybus: %s\n", player->damage().c_str());
            status = 2;
        } else {
            std::printf("replay: %lld frames, every check matched\n", player->framesPlayed());
        }
        // Has to happen inside this block, while the engine and its window still exist. A failed
        // save gives status 2 even after a divergence.
        if (o.screenshot && !engine::saveScreenshot(*o.screenshot)) status = 2;
        disassembleRuntime();
    }
    // Closed last, so the in-memory preferences stay open while the engine is destroyed.
    engine::Prefs::close();
    return status;
}

}  // namespace app
