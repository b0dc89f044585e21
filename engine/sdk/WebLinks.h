#pragma once

#include <functional>
#include <string>

namespace engine::sdk {

/// Opening a web address in the system's browser or store. The platform layer installs the
/// opener; until it does (and in headless runs) the address is only written to the log.
class WebLinks {
public:
    using Opener = std::function<void(const std::string& url)>;

    /// Opens `url`. Only http and https addresses are passed on; anything else is refused with
    /// one log line.
    static void open(const std::string& url);
    /// Replaces the opener; an empty one restores logging only.
    static void setOpener(Opener opener);
};

}  // namespace engine::sdk
