#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "app/GameStateDigest.h"
#include "engine/core/Signal.h"

namespace engine {
class Engine;
class ReplayRecorder;
struct ReplayHeader;
}  // namespace engine

namespace app {

/// The build list's level scene.
inline constexpr int kLevelScene = 5;

/// How a run of the game keeps its replays.
struct ReplayKeeperDef {
    std::string build;                    ///< BuildIdentity of this program
    std::string contentDir;               ///< hashed into every replay
    std::string folder;                   ///< where failure and crash replays go (the kept log's folder)
    std::optional<std::string> recordTo;  ///< --record: the whole run's file
};

/// Records every run at the input boundary and keeps it in memory (bounded), from the first
/// scene up to the level in play. When a level fails, it is written to
/// FOLDER/failed-level-K.replay at the end of that frame and the log line reporting the failure
/// names it; a fatal signal writes it to FOLDER/crash.replay. With --record the whole run goes
/// to its file when the run ends.
class ReplayKeeper {
public:
    explicit ReplayKeeper(ReplayKeeperDef def);
    ~ReplayKeeper();
    ReplayKeeper(const ReplayKeeper&) = delete;
    ReplayKeeper& operator=(const ReplayKeeper&) = delete;

    /// Adds the recorder (RuntimeDef::addInputBoundary).
    void install(engine::Engine& engine);
    /// Writes the current level's replay now as FOLDER/failed-level-K.replay; its path, or
    /// empty (after a log line) when it cannot be written.
    std::string writeFailure();
    /// The replay of the level that has just failed: the file written when it failed, else
    /// (a failure the game did not report, the autopilot's own) one written now.
    std::string failureReplay();
    /// Writes the whole run to the --record file; false (after one line on stderr) on failure.
    [[nodiscard]] bool finish();

    /// The run's own settings as a header's setup (the free ride flag); applied on playback.
    static void describeSetup(engine::ReplayHeader& header);
    static void applySetup(const engine::ReplayHeader& header);

private:
    void onLevelEnded();
    void afterFrame();

    ReplayKeeperDef def_;
    // The content folder's hash, read on a worker from construction on: reading and hashing
    // every content file takes milliseconds that the window's start-up can hide.
    std::future<std::uint64_t> contentHash_;
    GameStateDigest digest_;
    engine::ReplayRecorder* recorder_ = nullptr;
    engine::Connection levelEnded_;
    bool failurePending_ = false;
    std::string lastFailure_;
};

}  // namespace app
