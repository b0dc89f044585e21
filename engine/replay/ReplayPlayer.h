#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/replay/ReplayFrame.h"
#include "engine/replay/ReplayReader.h"
#include "engine/replay/StateDigest.h"

namespace engine {

/// Plays a replay back, as a subsystem in the recorder's place (right after the platform's).
/// In step 1 it puts the recorded frame in place of whatever the platform fed: the scripted UI
/// presses made before the frame, the focus changes, then Input's whole state and pointer
/// events; during the frame the wall clock and reachability answer what they answered then; at
/// the frame's end the game's digest is compared with the recorded one. The first frame whose
/// digest hash differs is the divergence; the player runs on to the next full digest (at most
/// 49 frames) to name the fields that differ, then stops.
class ReplayPlayer final : public Subsystem {
public:
    /// `digest` outlives the player (null: nothing is checked).
    ReplayPlayer(Engine& engine, ReplayReader reader, const StateDigest* digest);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Whether another recorded frame is to be played (false at the end and after a divergence).
    [[nodiscard]] bool hasFrame() const { return hasFrame_ && !divergence_; }
    /// Frames played so far.
    [[nodiscard]] long long framesPlayed() const { return played_; }
    /// The divergence, one line: "replay diverged at frame F (T s): cash 1200 (recorded 1250)".
    [[nodiscard]] const std::optional<std::string>& divergence() const { return divergence_; }
    /// A damaged file's line, empty when the frames read cleanly.
    [[nodiscard]] const std::string& damage() const { return reader_.error(); }

    /// A window's viewer keys, read from the platform's input before the recorded input
    /// replaces it: P pauses and resumes, N (while paused) plays one frame, Up and Down double
    /// and halve the speed (1/4 to 16 times).
    struct Controls {
        bool paused = false;
        int stepFrames = 0;  ///< frames to play while paused
        float speed = 1.0f;
    };
    [[nodiscard]] Controls& controls() { return controls_; }
    /// Reads the viewer keys from Input as the platform fed them (also while paused, when the
    /// app polls the window without a frame).
    void readControls();
    /// Shows "REPLAY" with the frame, the speed and whether it is paused, on top of the HUD.
    void setLabelShown(bool shown) { labelShown_ = shown; }

    void beginFrame() override;
    void render() override;
    void endFrame() override;

private:
    void diverge(const std::string& what);
    [[nodiscard]] std::string frameName(long long frame) const;
    [[nodiscard]] std::int64_t answer(ReplayAnswer::Kind kind, std::int64_t live);
    void check();

    Engine& engine_;
    ReplayReader reader_;
    const StateDigest* digest_ = nullptr;
    ReplayFrame frame_;
    std::array<double, ReplayFrame::kMaxDigestFields> values_{};
    bool hasFrame_ = false;
    long long played_ = 0;      // frames begun
    std::size_t answerAt_ = 0;  // next unread answer of this frame
    std::optional<long long> firstMismatch_;
    std::optional<std::string> divergence_;
    Controls controls_;
    bool labelShown_ = false;
};

}  // namespace engine
