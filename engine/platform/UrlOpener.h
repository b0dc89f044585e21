#pragma once

#include <string_view>

namespace engine {

/// True for an address the system opener may be given: "http://" or "https://" (any letter
/// case) followed by a host, with no spaces or control characters.
[[nodiscard]] bool isOpenableUrl(std::string_view url);

/// Opens a web address in the system's browser or store (xdg-open, started without a shell, its
/// output sent to /dev/null, never waited for). Anything but http and https is refused with one
/// log line. While launching is off (headless runs, tests: the default) the address is only
/// logged. With no xdg-open on $PATH one line says so. Returns true when the address was accepted;
/// whether a browser opened is learnt later (pollUrlOpeners).
bool openUrl(std::string_view url);

/// Reaps the openers that have finished, without waiting; one log line for each that failed.
/// Called once a frame (InputFrame); costs nothing while no opener runs.
void pollUrlOpeners();
/// Waits for every running opener, then reports as pollUrlOpeners does (tests).
void waitForUrlOpeners();

/// Switches real launching on (the windowed game) or off (headless runs; the default).
void setUrlLaunching(bool on);
[[nodiscard]] bool urlLaunching();

}  // namespace engine
