/*
 * Feeds recorded frames to the engine and checks that the game's state follows them. One decoded
 * frame is held at a time: the constructor reads the first, beginFrame() applies it, the clock and
 * reachability hooks take their answers from it in order, and endFrame() checks it before reading
 * the next over it. A mismatch ends in diverge(), after which no further recorded frame is
 * applied.
 */
#include "engine/replay/ReplayPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/replay/ReplayDigestHash.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/WallClock.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Follows a recorded path from the roots down: {2, 0, 1} is root 2, its child 0, then that one's
// child 1. An empty path, a root index out of range or a null child on the way gives null, which
// the caller reports as a divergence.
GameObject* objectAt(const ReplayFrame& f, const ReplayPress& p) {
    const auto& roots = World::current().roots();
    if (p.pathLength == 0 || f.pathData[p.pathBegin] >= roots.size()) return nullptr;
    GameObject* o = roots[f.pathData[p.pathBegin]].get();
    for (std::uint32_t i = 1; o && i < p.pathLength; ++i)
        o = o->child(static_cast<int>(f.pathData[p.pathBegin + i]));
    return o;
}

}  // namespace

ReplayPlayer::ReplayPlayer(Engine& engine, ReplayReader reader, const StateDigest* digest)
    : engine_(engine), reader_(std::move(reader)), digest_(digest) {
    // Read here so that hasFrame() is already right before the first beginFrame().
    hasFrame_ = reader_.next(frame_);
    // Both hooks capture this, so the destructor has to remove them before the player goes away.
    sdk::WallClock::set([this] {
        const auto live = std::chrono::system_clock::now();
        const std::int64_t t = answer(ReplayAnswer::Kind::WallClock, live.time_since_epoch().count());
        return sdk::WallClock::TimePoint(sdk::WallClock::TimePoint::duration(t));
    });
    sdk::Reachability::setProvider([this] {
        const auto live = static_cast<std::int64_t>(sdk::Reachability::platform());
        return static_cast<sdk::NetworkReachability>(answer(ReplayAnswer::Kind::Reachability, live));
    });
}

ReplayPlayer::~ReplayPlayer() {
    sdk::WallClock::set(nullptr);
    sdk::Reachability::setProvider(nullptr);
}

std::string ReplayPlayer::frameName(long long frame) const {
    char text[64];
    // The time is that of the frame's end, so frame 0 is shown with one fixed step and not with
    // zero.
    std::snprintf(text, sizeof text, "frame %lld (%.2f s)", frame,
                  static_cast<double>(frame + 1) * Time::kFixedDeltaTime);
    return text;
}

void ReplayPlayer::diverge(const std::string& what) {
    // The first message is kept; a later one is usually a consequence of it.
    if (!divergence_) divergence_ = "replay diverged at " + what;
}

// Hands out the frame's answers strictly in order. If the recording holds clock then reachability
// and the game asks for reachability first, the kinds differ at the cursor: the run diverges, the
// cursor stays, and the live value goes back so the game can carry on.
std::int64_t ReplayPlayer::answer(ReplayAnswer::Kind kind, std::int64_t live) {
    // Indexed by ReplayAnswer::Kind, so the order here must follow that enum.
    static constexpr const char* kNames[] = {"the wall clock", "the network's reachability"};
    if (answerAt_ >= frame_.answers.size() || frame_.answers[answerAt_].kind != kind) {
        diverge(frameName(played_ - 1) + ": the game asked " + kNames[static_cast<int>(kind)] +
                " where the recording has no such answer");
        return live;
    }
    return frame_.answers[answerAt_++].value;
}

void ReplayPlayer::readControls() {
    // P is handled before N, so pressing both while running pauses and also asks for one step.
    if (Input::keyPressed(Key::P)) controls_.paused = !controls_.paused;
    if (Input::keyPressed(Key::N) && controls_.paused) ++controls_.stepFrames;
    if (Input::keyPressed(Key::Up)) controls_.speed = std::min(16.0f, controls_.speed * 2.0f);
    if (Input::keyPressed(Key::Down)) controls_.speed = std::max(0.25f, controls_.speed * 0.5f);
}

void ReplayPlayer::beginFrame() {
    readControls();
    // Drops the focus changes the platform reported, so that the recorded ones below are the ones
    // the game gets.
    engine_.clearPendingFocus();
    if (!hasFrame_ || divergence_) {
        // Holds the last recorded input, without pointer events, so live input does not reach the
        // game once playback is over.
        Input::restore(frame_.input, {});
        return;
    }
    // Counted before anything is applied, which makes played_ - 1 the current frame's index in the
    // messages.
    ++played_;
    answerAt_ = 0;
    for (bool f : frame_.focus) engine_.notifyFocus(f);
    if (!frame_.presses.empty()) {
        auto* ui = engine_.subsystem<ui::UiSystem>();
        for (const ReplayPress& p : frame_.presses) {
            GameObject* widget = objectAt(frame_, p);
            if (!ui || !widget) {
                diverge(frameName(played_ - 1) + ": a recorded press finds no widget where it was made");
                continue;
            }
            (void)ui->press(static_cast<ui::UiSystem::Press>(p.kind), *widget);
        }
    }
    Input::restore(frame_.input, frame_.pointerEvents);
}

void ReplayPlayer::render() {
    if (!labelShown_) return;
    char text[96];
    std::snprintf(text, sizeof text, "REPLAY  frame %lld  %s%gx", played_, controls_.paused ? "paused  " : "",
                  static_cast<double>(controls_.speed));
    ui::LabelStyle style;
    style.fontSize = 18.0f;
    style.color = Color{1.0f, 0.85f, 0.2f, 1.0f};
    style.translated = false;  // changes every frame; a tool's readout, in English
    ui::Gui::label({24.0f, 108.0f, 400.0f, 28.0f}, text, style);  // under the HUD's top-left buttons
}

void ReplayPlayer::check() {
    const long long frame = played_ - 1;
    std::size_t fields = 0;
    std::span<const std::string_view> names;
    if (digest_) {
        names = digest_->names();
        fields = std::min(names.size(), values_.size());
        digest_->sample(std::span<double>(values_.data(), fields));
    }
    // Only remembers the first differing frame. The hash cannot say which field is off, so the
    // report waits for a frame with a full digest.
    if (replayDigestHash(std::span<const double>(values_.data(), fields)) != frame_.digestHash &&
        !firstMismatch_)
        firstMismatch_ = frame;
    if (frame_.digest.empty()) return;
    std::string differs;
    for (std::size_t i = 0; i < fields; ++i) {
        const auto recorded = std::find_if(frame_.digest.begin(), frame_.digest.end(),
                                           [&](const auto& nv) { return nv.first == names[i]; });
        // Bits are compared, as in the hash: 0.0 and -0.0 differ, and a NaN equals an identical
        // NaN. A field the recording lacks is passed over.
        if (recorded == frame_.digest.end() ||
            std::bit_cast<std::uint64_t>(recorded->second) == std::bit_cast<std::uint64_t>(values_[i]))
            continue;
        differs += (differs.empty() ? "" : ", ") + std::string(names[i]) + " " + number(values_[i]) +
                   " (recorded " + number(recorded->second) + ")";
    }
    if (!firstMismatch_ && differs.empty()) return;
    // With a first mismatch at frame 120 and the next full digest at 149, the line names frame 120
    // and adds that the listed values are those at frame 149.
    const long long first = firstMismatch_.value_or(frame);
    if (differs.empty())
        differs = "the state differed and came back by " + frameName(frame);
    else if (first != frame)
        differs += " at " + frameName(frame);
    diverge(frameName(first) + ": " + differs);
}

void ReplayPlayer::endFrame() {
    if (!hasFrame_ || divergence_) return;
    check();
    if (divergence_) return;
    // Fewer questions than recorded is a divergence too, even when the digest still agrees. This
    // has to be tested before next() clears the answers.
    if (answerAt_ < frame_.answers.size())
        diverge(frameName(played_ - 1) +
                ": the game asked the outside world less than the recording answered");
    hasFrame_ = reader_.next(frame_);
    // With no full digest left to name the fields, the remembered mismatch is reported without
    // them.
    if (!hasFrame_ && firstMismatch_)
        diverge(frameName(*firstMismatch_) +
                ": the state digest differs (the recording ends before its next full digest)");
}

}  // namespace engine
