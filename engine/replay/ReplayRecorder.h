#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/replay/ReplayFrame.h"
#include "engine/replay/ReplayWriter.h"
#include "engine/replay/StateDigest.h"

namespace engine {
namespace ui {
class UiSystem;
}

/// What a ReplayRecorder is told about its run.
struct ReplayRecorderDef {
    std::string build;                    ///< the build's identity
    std::uint64_t contentHash = 0;        ///< ContentHash::of the content folder
    const StateDigest* digest = nullptr;  ///< the game's digest (outlives the recorder); null: none
    /// Fills the run's own settings into a header (called whenever a recording starts).
    std::function<void(ReplayHeader&)> describeSetup;
    /// The recording's bound in memory (about 10 bytes a frame: some 30 hours at 64 MiB).
    std::size_t capBytes = 64u << 20;
    /// Called at the end of every frame once it is recorded (a failure's replay is written then).
    std::function<void()> afterFrame;
};

/// Records what the game consumes at the engine::Input boundary, as a subsystem placed right
/// after the platform's: in step 1 it samples Input (keys, pad, tilt, screen, pointer events)
/// and the frame's focus changes once the platform has fed them; it hears the scripted UI
/// presses (UiSystem) made between frames and the outside world's answers (wall clock,
/// reachability) during the frame; at the frame's end it adds the game's state digest (its hash
/// every frame, its values every 50 frames) and appends the frame. The recording starts at the
/// first scene's build (its header: Random's state, the save data, the screen, the app's setup)
/// and runs until the recorder goes; a later scene's load is just another frame, so the objects
/// that live across scenes replay as they ran.
class ReplayRecorder final : public Subsystem {
public:
    static constexpr int kDigestEvery = 50;  ///< frames between full digests (1 s at 0.02 s)

    ReplayRecorder(Engine& engine, ReplayRecorderDef def);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// The recorder of the running engine, or null.
    [[nodiscard]] static ReplayRecorder* current();

    void beginFrame() override;
    void endFrame() override;

    /// The run so far; null before the first scene.
    [[nodiscard]] const ReplayWriter* recording() const { return recording_.get(); }

    /// Where writeOnCrash() writes the recording.
    void setCrashPath(const std::string& path);
    /// From a fatal signal's handler: writes the recording to the crash path with
    /// open/write only; returns that path, or null when there is no recorder or no path.
    static const char* writeOnCrash();

private:
    [[nodiscard]] ReplayHeader headerFor(int scene) const;
    void onSceneBuilding(int index);
    void onPress(std::uint8_t kind, GameObject& widget);
    void installOutsideWorld();

    Engine& engine_;
    ui::UiSystem* ui_ = nullptr;  // whose scripted presses are heard
    ReplayRecorderDef def_;
    std::unique_ptr<ReplayWriter> recording_;
    ReplayFrame frame_;
    std::array<double, ReplayFrame::kMaxDigestFields> values_{};
    std::array<char, 4096> crashPath_{};
};

}  // namespace engine
