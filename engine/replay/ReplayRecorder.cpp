/*
 * Records a run as it is played, from the first scene build on. Presses and outside answers arrive
 * through callbacks and collect in one reused frame; beginFrame() adds the input, pointer events
 * and focus changes, and endFrame() adds the digest, appends the frame to the writer and empties
 * the lists. The recorder also registers itself globally, so that a static function can write out
 * the recording when the program crashes.
 */
#include "engine/replay/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/replay/ReplayDigestHash.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/WallClock.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
// The recorder that writeOnCrash() saves: the latest one constructed, or null.
ReplayRecorder* gRecorder = nullptr;
}

ReplayRecorder::ReplayRecorder(Engine& engine, ReplayRecorderDef def)
    : engine_(engine), def_(std::move(def)) {
    gRecorder = this;
    frame_.pointerEvents.reserve(64);
    frame_.presses.reserve(16);
    frame_.pathData.reserve(256);
    frame_.answers.reserve(16);
    frame_.digest.reserve(ReplayFrame::kMaxDigestFields);
    // The callbacks set up here and in installOutsideWorld() capture this, so the destructor has
    // to detach each of them.
    engine_.setSceneBuildListener([this](int index) { onSceneBuilding(index); });
    installOutsideWorld();
}

ReplayRecorder::~ReplayRecorder() {
    engine_.setSceneBuildListener(nullptr);
    // The UI system comes after the recorder in the frame's order, so it is still there: the
    // engine ends its subsystems first to last.
    if (ui_) ui_->setPressObserver(nullptr);
    sdk::WallClock::set(nullptr);
    sdk::Reachability::setProvider(nullptr);
    // A recorder created later may have taken the place, and must keep it.
    if (gRecorder == this) gRecorder = nullptr;
}

ReplayRecorder* ReplayRecorder::current() { return gRecorder; }

void ReplayRecorder::installOutsideWorld() {
    sdk::WallClock::set([this] {
        const sdk::WallClock::TimePoint now = std::chrono::system_clock::now();
        // The value stored is the very one returned, so a replay can give the game exactly what it
        // saw.
        frame_.answers.push_back(
            {ReplayAnswer::Kind::WallClock, static_cast<std::int64_t>(now.time_since_epoch().count())});
        return now;
    });
    sdk::Reachability::setProvider([this] {
        const sdk::NetworkReachability r = sdk::Reachability::platform();
        frame_.answers.push_back({ReplayAnswer::Kind::Reachability, static_cast<std::int64_t>(r)});
        return r;
    });
}

ReplayHeader ReplayRecorder::headerFor(int scene) const {
    ReplayHeader h;
    h.build = def_.build;
    h.contentHash = def_.contentHash;
    // Has to be read before the scene is built, since any random number drawn while building would
    // change the state a replay must start from.
    h.randomState = Random::state();
    h.startScene = scene;
    h.width = static_cast<int>(Input::screenSize().x);
    h.height = static_cast<int>(Input::screenSize().y);
    // Runs after the fields above, which it may therefore change; the save data is set afterwards
    // and replaces anything it put there.
    if (def_.describeSetup) def_.describeSetup(h);
    h.saveData = Prefs::store().entries();
    return h;
}

void ReplayRecorder::onSceneBuilding(int index) {
    // The first scene built starts the recording; later scenes are part of the same run.
    if (recording_) return;
    recording_ = std::make_unique<ReplayWriter>(headerFor(index), def_.capBytes);
    ui_ = engine_.subsystem<ui::UiSystem>();
    if (ui_)
        ui_->setPressObserver(
            [this](ui::UiSystem::Press p, GameObject& w) { onPress(static_cast<std::uint8_t>(p), w); });
}

// Stores the widget as its path of sibling indices. For child 1 of child 0 of root 2 the loop
// pushes 1, 0, 2, and the reversal gives 2, 0, 1, the order in which the player walks down.
void ReplayRecorder::onPress(std::uint8_t kind, GameObject& widget) {
    ReplayPress p;
    p.kind = kind;
    p.pathBegin = static_cast<std::uint32_t>(frame_.pathData.size());
    // Root first: collect leaf-up, then reverse this press's part.
    for (const GameObject* o = &widget; o; o = o->parent())
        frame_.pathData.push_back(static_cast<std::uint32_t>(o->siblingIndex()));
    p.pathLength = static_cast<std::uint32_t>(frame_.pathData.size()) - p.pathBegin;
    // Starts at pathBegin, because the paths of earlier presses in this frame lie before it and
    // must stay as they are.
    std::reverse(frame_.pathData.begin() + p.pathBegin, frame_.pathData.end());
    frame_.presses.push_back(p);
}

// Copies what the platform delivered before the frame uses it. Presses and answers are left alone
// here, since the callbacks may already have added some for this frame.
void ReplayRecorder::beginFrame() {
    Input::sample(frame_.input);
    const std::vector<PointerEvent>& events = Input::pointerEvents();
    frame_.pointerEvents.assign(events.begin(), events.end());
    const std::vector<bool>& focus = engine_.pendingFocus();
    frame_.focus.assign(focus.begin(), focus.end());
}

void ReplayRecorder::endFrame() {
    if (!recording_) return;
    std::size_t fields = 0;
    if (def_.digest) {
        const auto names = def_.digest->names();
        // Capped by the size of values_; names beyond it are neither sampled nor hashed. The
        // player applies the same cap, so both hash the same number of fields.
        fields = std::min(names.size(), values_.size());
        def_.digest->sample(std::span<double>(values_.data(), fields));
    }
    frame_.digestHash = replayDigestHash(std::span<const double>(values_.data(), fields));
    frame_.digest.clear();
    // The current frame is not appended yet, hence the + 1: with an interval of 50, frames 49, 99
    // and 149 carry the full values.
    if (def_.digest && (recording_->frames() + 1) % kDigestEvery == 0) {
        const auto names = def_.digest->names();
        for (std::size_t i = 0; i < fields; ++i) frame_.digest.emplace_back(names[i], values_[i]);
    }
    recording_->append(frame_);
    // Comes after append(), so a press or answer that arrives from now on belongs to the next
    // frame.
    frame_.clearEvents();
    if (def_.afterFrame) def_.afterFrame();
}

// Prepares the path ahead of time in a fixed buffer, so that writeOnCrash() has no string to
// build. A longer path is cut to leave room for the terminating zero.
void ReplayRecorder::setCrashPath(const std::string& path) {
    crashPath_.fill('\0');
    std::memcpy(crashPath_.data(), path.data(), std::min(path.size(), crashPath_.size() - 1));
}

// Writes the recording so far and returns the path, or null when there is no recording, no path,
// or a failed open or write. Its own steps need no heap: the path is ready and the tail sits on
// the stack.
const char* ReplayRecorder::writeOnCrash() {
    ReplayRecorder* r = gRecorder;
    if (!r || !r->recording_ || r->crashPath_[0] == '\0') return nullptr;
    // Replaces an earlier file at that path and, when creating one, lets only its owner read or
    // write it.
    const int fd = ::open(r->crashPath_.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    const std::vector<std::uint8_t>& body = r->recording_->body();
    std::uint8_t tail[ReplayWriter::kMaxTail];
    const std::size_t tailSize = r->recording_->tail(tail);
    bool ok = true;
    for (const auto& [data, size] :
         {std::pair{body.data(), body.size()}, std::pair{static_cast<const std::uint8_t*>(tail), tailSize}}) {
        std::size_t done = 0;
        // write() may take less than asked: of 1000 bytes it may accept 600, and the next turn
        // sends the other 400 from offset 600. After a failure ok stays false, so the tail is not
        // written behind an incomplete body.
        while (ok && done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0)
                ok = false;
            else
                done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return ok ? r->crashPath_.data() : nullptr;
}

}  // namespace engine
