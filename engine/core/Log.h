#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The game's log: plain text lines with no levels or prefixes. Every line goes out once on the
/// console (stdout for ordinary lines, stderr for faults), and to the files that are open: a
/// copy file that gets every line exactly as logged (--log), and the kept log that survives the
/// run. On the console and in the kept log a run of identical consecutive lines is written once,
/// followed by "… (×N)" (N: how many times it came in all) when a different line arrives or the
/// log is flushed. Tests read an in-memory capture of every line. Main thread only.
class Log {
public:
    /// Writes one line (no trailing newline needed; one is added).
    static void write(std::string_view line);
    /// Writes one line that a player or operator must see: on the console it goes to stderr
    /// (and not to stdout); the files and the capture get it like any other line.
    static void error(std::string_view line);

    /// Switches ordinary lines on stdout; tools that print their own output there switch it off.
    static void setStdout(bool on);
    /// Appends every later line, uncollapsed, to `path`; false (and a line on stderr) when it
    /// cannot be opened.
    [[nodiscard]] static bool openFile(const std::string& path);
    static void closeFile();

    /// The kept log's default cap in bytes: past it the oldest half of the file is dropped.
    static constexpr std::size_t kKeptCapBytes = 2u << 20;
    /// Starts the kept log at `path`: the previous run's file is moved to `path` + ".old", then
    /// every later line goes in (collapsed), flushed line by line so a crash leaves the last
    /// lines behind. The file stays under `capBytes` (at least 4 KiB) by dropping its oldest half
    /// whenever it would pass the cap. False (and a line on stderr) when it cannot be opened.
    [[nodiscard]] static bool openKept(const std::string& path, std::size_t capBytes = kKeptCapBytes);
    /// Flushes the pending repeat count and closes the kept log.
    static void closeKept();
    /// Writes the pending "… (×N)" of the console and the kept log: before exit, before printing
    /// something outside the log.
    static void flush();
    /// Called from a fatal signal's handler: writes the pending repeat count and one line naming
    /// the signal to the kept log and stderr, ending "; replay PATH" when `replayPath` is given
    /// (the replay written just before). Uses only async-signal-safe calls.
    static void crashed(int signal, const char* replayPath = nullptr);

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
