#pragma once

#include <functional>
#include <string>

namespace engine::sdk {

/// Opening a web address in the system's browser or store, for the game's rate-us, more-apps
/// and privacy buttons: the platform's opener (engine::openUrl: http and https only, logged
/// only while launching is off), unless a test installed an opener of its own.
class WebLinks {
public:
    using Opener = std::function<void(const std::string& url)>;

    /// A press on a link within this many real seconds of the press that opened the same
    /// address opens nothing more (ten quick presses give one browser).
    static constexpr double kRepeatSeconds = 2.0;

    /// Opens `url`; anything but an http or https address is refused with one log line. The
    /// same address again within kRepeatSeconds is ignored.
    static void open(const std::string& url);
    /// Replaces the opener (and forgets the last address opened); an empty one restores the
    /// platform's.
    static void setOpener(Opener opener);
};

}  // namespace engine::sdk
