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
    /// Build indices whose load starts a new segment (the game's level scene).
    std::vector<int> segmentScenes;
    bool whole = false;                       ///< also keep the whole run (--record), from the first scene on
    std::size_t segmentCapBytes = 64u << 20;  ///< the segment's bound in memory
    /// Called at the end of every frame once it is recorded (a failure's replay is written then).
    std::function<void()> afterFrame;
};

/// Records what the game consumes at the engine::Input boundary, as a subsystem placed right
/// after the platform's: in step 1 it samples Input (keys, pad, tilt, screen, pointer events)
/// and the frame's focus changes once the platform has fed them; it hears the scripted UI
/// presses (UiSystem) made between frames and the outside world's answers (wall clock,
/// reachability) during the frame; at the frame's end it adds the game's state digest (its hash
/// every frame, its values every 50 frames) and appends the frame. It keeps the whole run when
/// asked, and always the current segment (from the last load of a segment scene on), bounded.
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

    /// The whole run (null unless asked for) and the current segment.
    [[nodiscard]] const ReplayWriter* whole() const { return whole_.get(); }
    [[nodiscard]] const ReplayWriter& segment() const { return *segment_; }

    /// Where writeOnCrash() writes the segment.
    void setCrashPath(const std::string& path);
    /// From a fatal signal's handler: writes the current segment to the crash path with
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
    std::unique_ptr<ReplayWriter> whole_;
    std::unique_ptr<ReplayWriter> segment_;
    std::unique_ptr<ReplayWriter> nextSegment_;  // started by a load inside a frame
    ReplayFrame frame_;
    std::array<double, ReplayFrame::kMaxDigestFields> values_{};
    bool started_ = false;
    bool inFrame_ = false;
    std::array<char, 4096> crashPath_{};
};

}  // namespace engine
