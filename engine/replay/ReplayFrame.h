#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

/// What a replay needs before its first frame: whose build and content it belongs to, how the
/// run was set up and the save data it started from.
struct ReplayHeader {
    std::string build;               ///< the build's identity; another build refuses the replay
    std::uint64_t contentHash = 0;   ///< ContentHash of the content folder it was played on
    std::uint64_t randomState = 0;   ///< engine::Random's state before the first scene was built
    int startScene = 0;              ///< build index loaded before frame 0
    int width = 1280, height = 720;  ///< the window's size in pixels when it was recorded
    /// The run's own settings, named by the app ("freeRide" = "1"); the engine keeps them as text.
    std::vector<std::pair<std::string, std::string>> setup;
    std::vector<PrefEntry> saveData;  ///< every stored preference at the start, sorted by key
};

/// One scripted UI press (UiSystem::click / pressDown / pressUp) and the widget it was made on,
/// as sibling indices from the world's roots down.
struct ReplayPress {
    std::uint8_t kind = 0;                        ///< UiSystem::Press
    std::uint32_t pathBegin = 0, pathLength = 0;  ///< into ReplayFrame::pathData
};

/// One answer the outside world gave during a frame, in the order the game asked.
struct ReplayAnswer {
    enum class Kind : std::uint8_t { WallClock, Reachability };
    Kind kind = Kind::WallClock;
    std::int64_t value = 0;  ///< the clock in system_clock ticks since its epoch; a reachability's number
};

/// Everything one frame consumed, as absolute values (the file stores only what changed), and
/// the state digest taken at its end. The recorder and player reuse one of these: no frame
/// allocates once its lists have grown to their usual size.
struct ReplayFrame {
    static constexpr std::size_t kMaxDigestFields = 16;

    InputSample input;
    std::vector<PointerEvent> pointerEvents;
    std::vector<bool> focus;  ///< focus changes reported this frame, in order
    std::vector<ReplayPress> presses;
    std::vector<std::uint32_t> pathData;
    std::vector<ReplayAnswer> answers;
    std::uint32_t digestHash = 0;  ///< hash of every digest value at the end of the frame
    /// The digest's values in full (every second and on the last frame); empty on other frames.
    std::vector<std::pair<std::string, double>> digest;

    /// Empties the lists (keeping their storage) and leaves the input as it is.
    void clearEvents() {
        pointerEvents.clear();
        focus.clear();
        presses.clear();
        pathData.clear();
        answers.clear();
        digest.clear();
    }
};

}  // namespace engine
