#include "app/ReplayKeeper.h"

#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "app/LevelOutcome.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/replay/ContentHash.h"
#include "engine/replay/ReplayRecorder.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelManager.h"

namespace app {

ReplayKeeper::ReplayKeeper(ReplayKeeperDef def) : def_(std::move(def)) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads would wait for this task for ever: there install() hashes the folder.
    try {
        contentHash_ =
            std::async(std::launch::async, [dir = def_.contentDir] { return engine::ContentHash::of(dir); });
    } catch (const std::system_error&) {
        // No thread to be had: install() hashes the folder itself.
    }
#endif
    levelEnded_ = GameCompleteScript::levelEnded.connect([this] { onLevelEnded(); });
}

ReplayKeeper::~ReplayKeeper() = default;

void ReplayKeeper::describeSetup(engine::ReplayHeader& h) {
    h.setup = {{"freeRide", ModeSelection::FreeMoode ? "1" : "0"}};
}

void ReplayKeeper::applySetup(const engine::ReplayHeader& h) {
    for (const auto& [name, value] : h.setup)
        if (name == "freeRide") ModeSelection::FreeMoode = value == "1";
}

void ReplayKeeper::install(engine::Engine& engine) {
    engine::ReplayRecorderDef rd;
    rd.build = def_.build;
    rd.contentHash = contentHash_.valid() ? contentHash_.get() : engine::ContentHash::of(def_.contentDir);
    rd.digest = &digest_;
    rd.describeSetup = &ReplayKeeper::describeSetup;
    // The failure's replay runs from the start of the process, not from the failed level's
    // load: objects that live across scenes (the adverts' manager) and the game's class-wide
    // values are not in a replay's header, so a replay started at a later level's load would
    // not play back exactly.
    rd.afterFrame = [this] { afterFrame(); };
    recorder_ = &engine.addSubsystem(std::make_unique<engine::ReplayRecorder>(engine, std::move(rd)));
    if (!def_.folder.empty()) recorder_->setCrashPath(def_.folder + "/crash.replay");
}

void ReplayKeeper::onLevelEnded() {
    // The failing frame's own input belongs in the file: it is written once the frame is recorded.
    if (!levelOutcome().complete) failurePending_ = true;
}

void ReplayKeeper::afterFrame() {
    if (!failurePending_) return;
    failurePending_ = false;
    const std::string path = writeFailure();
    const LevelOutcome o = levelOutcome();
    engine::log("level " + std::to_string(LevelManager::LevelNumber) + " failed: " + o.reason +
                (path.empty() ? std::string() : "; replay " + path));
}

std::string ReplayKeeper::writeFailure() {
    if (!recorder_ || def_.folder.empty()) return {};
    const std::string path =
        def_.folder + "/failed-level-" + std::to_string(LevelManager::LevelNumber) + ".replay";
    std::string error;
    if (!recorder_->recording() || !recorder_->recording()->save(path, error)) {
        engine::Log::error("citybus: " + error);
        return {};
    }
    lastFailure_ = path;
    return path;
}

std::string ReplayKeeper::failureReplay() {
    if (!lastFailure_.empty()) return std::exchange(lastFailure_, std::string());
    std::string path = writeFailure();
    lastFailure_.clear();
    return path;
}

bool ReplayKeeper::finish() {
    if (!recorder_ || !def_.recordTo || !recorder_->recording()) return true;
    std::string error;
    if (recorder_->recording()->truncated())
        std::fprintf(stderr, "citybus: the run was longer than a recording keeps; %s holds its start\n",
                     def_.recordTo->c_str());
    if (!recorder_->recording()->save(*def_.recordTo, error)) {
        std::fprintf(stderr, "citybus: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace app
