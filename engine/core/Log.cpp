/*
 * Sends each logged line to up to four sinks: the console, a plain copy file, a size-capped kept
 * log and an in-memory capture. Log::write and Log::error both go through writeLine, which feeds
 * the sinks from the one LogState that state() returns. The console and the kept log each track
 * their own run of identical lines, so a run's count stays pending until a different line, a flush
 * or, for the kept log, a close or a crash writes it out. The copy file and the capture get
 * repeats in full.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// One run of identical lines: the first is written at once, the rest only counted.
struct Repeats {
    std::string last;
    int count = 0;  // times `last` came in a row; 0 before the first line

    // True when `line` only adds to the run.
    bool repeat(std::string_view line) {
        // The count test keeps an empty first line from matching the still empty `last` and being
        // swallowed.
        if (count > 0 && line == last) {
            ++count;
            return true;
        }
        return false;
    }
    // The "… (×N)" that closes the run, or empty when the line came once.
    [[nodiscard]] std::string closing() const {
        // The count includes the line already written, so three in a row give that line once and
        // then "… (×3)".
        return count > 1 ? "… (×" + std::to_string(count) + ")" : "";
    }
    void start(std::string_view line) {
        last.assign(line);
        count = 1;
    }
};

struct LogState {
    bool toStdout = true;
    std::FILE* file = nullptr;  // --log: every line as logged
    std::FILE* kept = nullptr;  // the kept log: collapsed, capped
    std::string keptPath;
    std::size_t keptCap = Log::kKeptCapBytes;
    std::size_t keptBytes = 0;
    int keptFd = -1;  // for the crash handler
    Repeats console;
    bool consoleOnStderr = false;  // where the console's last line went
    Repeats keptRepeats;
    bool capturing = false;
    std::vector<std::string> lines;
};

// A function-local static is built on first use, so logging also works from the initializers of
// other static objects.
LogState& state() {
    static LogState s;
    return s;
}

void putLine(std::FILE* f, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
}

void writeConsole(std::string_view line, bool toStderr) {
    LogState& s = state();
    if (s.console.repeat(line)) return;
    // The closing count goes to the stream that got the run's first line, which may differ from
    // the stream of the new line.
    if (std::string close = s.console.closing(); !close.empty())
        putLine(s.consoleOnStderr ? stderr : stdout, close);
    s.console.start(line);
    s.consoleOnStderr = toStderr;
    putLine(toStderr ? stderr : stdout, line);
}

// Keeps the newest half of the kept log when the next line would pass the cap.
void trimKept(std::size_t incoming) {
    LogState& s = state();
    if (s.keptBytes + incoming <= s.keptCap) return;
    // Closing first flushes what stdio still holds, so the read below sees the whole file.
    std::fclose(s.kept);
    std::string text;
    {
        std::ifstream in(s.keptPath, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // With a cap of 4096 and 4000 bytes of text, `from` starts at 1952. It then moves past the
    // next newline so that the kept part begins with a whole line; with no newline left, all the
    // old text goes.
    std::size_t from = text.size() > s.keptCap / 2 ? text.size() - s.keptCap / 2 : 0;
    if (from > 0) {
        const std::size_t nl = text.find('\n', from);
        from = nl == std::string::npos ? text.size() : nl + 1;
    }
    // Dividing by 2048 halves the cap and turns it into KiB: 2097152 bytes gives 1024.
    const std::string head =
        "… (older lines dropped: this log keeps its newest " + std::to_string(s.keptCap / 2048) + " KiB)\n";
    s.kept = std::fopen(s.keptPath.c_str(), "w");
    s.keptBytes = 0;
    // The old descriptor died with the fclose. It stays -1 if the reopen fails, which makes
    // rawWrite skip it.
    s.keptFd = -1;
    if (!s.kept) return;
    std::fwrite(head.data(), 1, head.size(), s.kept);
    std::fwrite(text.data() + from, 1, text.size() - from, s.kept);
    std::fflush(s.kept);
    s.keptBytes = head.size() + text.size() - from;
    s.keptFd = fileno(s.kept);
}

void putKept(std::string_view line) {
    LogState& s = state();
    trimKept(line.size() + 1);
    // trimKept may have failed to reopen the file, so the handle is tested after that call.
    if (!s.kept) return;
    putLine(s.kept, line);
    std::fflush(s.kept);
    s.keptBytes += line.size() + 1;
}

void writeKept(std::string_view line) {
    LogState& s = state();
    if (!s.kept || s.keptRepeats.repeat(line)) return;
    if (std::string close = s.keptRepeats.closing(); !close.empty()) putKept(close);
    s.keptRepeats.start(line);
    putKept(line);
}

void writeLine(std::string_view line, bool fault) {
    LogState& s = state();
    // The kept log first: a line anyone has seen on the console is already kept when a crash
    // follows at once.
    writeKept(line);
    // Faults reach the console even when ordinary lines are switched off. A line kept off the
    // console leaves the console's run untouched.
    if (fault || s.toStdout) writeConsole(line, fault);
    if (s.file) {
        putLine(s.file, line);
        std::fflush(s.file);
    }
    if (s.capturing) s.lines.emplace_back(line);
}

// Async-signal-safe pieces of the crash note.
void rawWrite(int fd, const char* text, std::size_t size) {
    // A write may take only part of the text, so the loop goes on from where it stopped. It gives
    // up on an error, and a negative descriptor writes nothing.
    while (fd >= 0 && size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Writes `value`, which must not be negative, as decimal digits without a terminator and returns
// their number. Digits come out lowest first and are then reversed: 139 is gathered as 9, 3, 1.
// The do loop makes 0 yield one digit.
std::size_t formatNumber(char* out, int value) {
    char digits[16];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < sizeof digits);
    for (std::size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    return n;
}

}  // namespace

void Log::write(std::string_view line) { writeLine(line, false); }

void Log::error(std::string_view line) { writeLine(line, true); }

void Log::setStdout(bool on) { state().toStdout = on; }

bool Log::openFile(const std::string& path) {
    // Closing the earlier copy file first means that a failed open leaves no copy file at all.
    closeFile();
    state().file = std::fopen(path.c_str(), "a");
    if (!state().file) {
        std::fprintf(stderr, "cannot open log file %s\n", path.c_str());
        return false;
    }
    return true;
}

void Log::closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

bool Log::openKept(const std::string& path, std::size_t capBytes) {
    closeKept();
    LogState& s = state();
    // The rename has to come before the open, because mode "w" would empty the previous run's log.
    std::rename(path.c_str(), (path + ".old").c_str());  // no previous run: nothing to keep
    s.kept = std::fopen(path.c_str(), "w");
    if (!s.kept) {
        std::fprintf(stderr, "cannot keep a log in %s\n", path.c_str());
        return false;
    }
    s.keptPath = path;
    // A cap of 1000 is raised to 4096.
    s.keptCap = std::max<std::size_t>(capBytes, 4096);
    s.keptBytes = 0;
    s.keptFd = fileno(s.kept);
    s.keptRepeats = {};
    return true;
}

void Log::closeKept() {
    LogState& s = state();
    if (!s.kept) return;
    if (std::string close = s.keptRepeats.closing(); !close.empty()) putKept(close);
    // Writing the closing count can trim the log and lose the handle, hence the second test.
    if (s.kept) std::fclose(s.kept);
    s.kept = nullptr;
    s.keptFd = -1;
    s.keptRepeats = {};
}

void Log::flush() {
    LogState& s = state();
    if (std::string close = s.console.closing(); !close.empty())
        putLine(s.consoleOnStderr ? stderr : stdout, close);
    // Forgetting the run makes the next line print in full even if it equals the last one.
    s.console = {};
    if (s.kept) {
        if (std::string close = s.keptRepeats.closing(); !close.empty()) putKept(close);
        s.keptRepeats = {};
    }
    std::fflush(stdout);
}

void Log::crashed(int signal) {
    const LogState& s = state();
    // Text is built by hand in a stack buffer, since allocation and stdio are not
    // async-signal-safe. The longest note, with a ten-digit number, is under 40 bytes.
    char text[96];
    std::size_t n = 0;
    if (s.keptRepeats.count > 1) {
        static constexpr char kOpen[] = "… (×";
        for (const char* c = kOpen; *c; ++c) text[n++] = *c;
        n += formatNumber(text + n, s.keptRepeats.count);
        text[n++] = ')';
        text[n++] = '\n';
        // Goes straight to the descriptor, past the stdio buffer; putKept flushes after each line,
        // so the order in the file holds.
        rawWrite(s.keptFd, text, n);
        n = 0;
    }
    static constexpr char kCrash[] = "citybus: crashed (signal ";
    for (const char* c = kCrash; *c; ++c) text[n++] = *c;
    n += formatNumber(text + n, signal);
    text[n++] = ')';
    text[n++] = '\n';
    rawWrite(s.keptFd, text, n);
    rawWrite(STDERR_FILENO, text, n);
}

void Log::beginCapture() {
    state().lines.clear();
    state().capturing = true;
}

void Log::endCapture() { state().capturing = false; }

const std::vector<std::string>& Log::captured() { return state().lines; }

bool Log::hasLine(std::string_view line) { return countLine(line) > 0; }

// The capture is not collapsed, so a line logged three times in a row counts as three.
int Log::countLine(std::string_view line) {
    const auto& lines = state().lines;
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace engine
