#pragma once

#include <string_view>

namespace engine {

/// True for an address the system opener may be given: "http://" or "https://" (any letter
/// case) followed by a host, with no spaces or control characters.
[[nodiscard]] bool isOpenableUrl(std::string_view url);

/// Opens a web address in the system's browser or store (xdg-open, started without a shell).
/// Anything but http and https is refused with one log line. While launching is off (headless
/// runs, tests: the default) the address is only logged. Returns true when the address was
/// accepted; whether a browser really opened is not known to the game.
bool openUrl(std::string_view url);

/// Switches real launching on (the windowed game) or off (headless runs; the default).
void setUrlLaunching(bool on);
[[nodiscard]] bool urlLaunching();

}  // namespace engine
