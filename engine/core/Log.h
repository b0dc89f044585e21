#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The game's log: plain text lines with no levels or prefixes. Lines go to stdout (on by
/// default), to an optional file, and to an in-memory capture that tests read. Main thread only.
class Log {
public:
    /// Writes one line (no trailing newline needed; one is added).
    static void write(std::string_view line);
    /// Writes one line to the log and also to stderr: for faults a player or operator must see.
    static void error(std::string_view line);

    /// Switches the stdout sink; headless tests usually switch it off.
    static void setStdout(bool on);
    /// Appends every later line to `path`; false (and a line on stderr) when it cannot be opened.
    [[nodiscard]] static bool openFile(const std::string& path);
    static void closeFile();

    /// Starts keeping every line in memory (clearing what was kept before).
    static void beginCapture();
    /// Stops keeping lines; what was kept stays readable until the next beginCapture.
    static void endCapture();
    /// The lines kept since beginCapture, oldest first.
    [[nodiscard]] static const std::vector<std::string>& captured();
    /// True when a captured line equals `line` exactly.
    [[nodiscard]] static bool hasLine(std::string_view line);
    /// How many captured lines equal `line` exactly.
    [[nodiscard]] static int countLine(std::string_view line);
};

/// Shorthand for Log::write.
inline void log(std::string_view line) { Log::write(line); }

}  // namespace engine
