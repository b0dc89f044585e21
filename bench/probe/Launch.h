#pragma once
// Starts build/bin/citybus as a player would, with the probe preloaded, and collects what the
// probe marked. Shared by the benchmarks that measure the executable itself.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace probe {

enum class Video { Headless, Offscreen, X11 };

inline long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

/// Everything a child writes to `fd` until it closes it, then the child's exit status (-1 when
/// it did not exit normally).
inline std::string drainAndWait(int fd, pid_t pid, int& exitStatus) {
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fd);
    int status = -1;
    waitpid(pid, &status, 0);
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

/// One probe line: "frame" or "present", the count, the moment, VmRSS and VmHWM.
struct Mark {
    std::string what;
    long count = 0;
    long long ns = 0;  ///< from launch
    long rssKb = 0;
    long hwmKb = 0;
};

struct Run {
    std::vector<Mark> marks;
    long long exitNs = 0;  ///< launch → process gone
    bool ok = false;       ///< exited with status 0

    [[nodiscard]] std::optional<Mark> find(const std::string& what, long count) const {
        for (const Mark& m : marks)
            if (m.what == what && m.count == count) return m;
        return std::nullopt;
    }
};

/// A fresh save folder for this process's runs (a first launch makes the save file), removed
/// when the benchmark exits.
inline const std::string& dataDir() {
    static char made[] = "/tmp/citybus-bench-XXXXXX";  // outlives every static string
    static const std::string dir = [] {
        if (!mkdtemp(made)) return std::string("/tmp");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return std::string(made);
    }();
    return dir;
}

/// Runs `citybus ARGS --data-dir DIR` (plus --headless for Video::Headless), the probe marking
/// the frame counts in `marks` ("1,50,150"). $CITYBUS_BENCH_BIN names another build's
/// executable to time instead (a before-and-after comparison in one run).
inline Run launch(Video video, std::vector<std::string> args, const std::string& marks = "1") {
    const char* other = std::getenv("CITYBUS_BENCH_BIN");
    args.insert(args.begin(), other && *other ? other : CITYBUS_BIN);
    args.insert(args.end(), {"--data-dir", dataDir()});
    if (video == Video::Headless) args.emplace_back("--headless");
    int fds[2];
    if (pipe(fds) != 0) return {};
    const long long start = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv("CITYBUS_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
        setenv("CITYBUS_PROBE_MARKS", marks.c_str(), 1);
        setenv("LD_PRELOAD", CITYBUS_PROBE, 1);
        // CITYBUS_BENCH_AUDIO=disk measures with a device somebody hears (into /dev/null).
        const char* audio = std::getenv("CITYBUS_BENCH_AUDIO");
        setenv("SDL_AUDIODRIVER", audio && *audio ? audio : "dummy", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        if (video == Video::Offscreen)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    int exitStatus = -1;
    const std::string text = drainAndWait(fds[0], pid, exitStatus);
    Run r;
    r.exitNs = nowNs() - start;
    r.ok = exitStatus == 0;
    std::istringstream in(text);
    for (Mark m; in >> m.what >> m.count >> m.ns >> m.rssKb >> m.hwmKb;) {
        m.ns -= start;
        r.marks.push_back(m);
    }
    return r;
}

/// Why a video mode cannot run here, or null.
inline const char* unavailable(Video video) {
    if (video == Video::X11 && !std::getenv("DISPLAY")) return "no DISPLAY (run under xvfb-run -a)";
    return nullptr;
}

}  // namespace probe
