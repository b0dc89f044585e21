#include "engine/platform/UrlOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

constexpr const char* kOpener = "xdg-open";
bool launching = false;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

struct Opening {
    pid_t pid;
    std::string url;
};

std::vector<Opening>& openings() {
    static std::vector<Opening> list;
    return list;
}

// The opener's full path from $PATH, found before forking (the child may only exec).
std::string findOpener() {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        std::string candidate = std::string(dir) + "/" + kOpener;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The opener runs on its own: its output goes to /dev/null (a browser's chatter is not the
// game's), it is not waited for (it may live as long as the browser), and it is reaped later by
// pollUrlOpeners(), which reports a failure in one line.
bool launch(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A new tab; the game's page stays where it is and keeps no handle on the other.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    return true;
#endif
    const std::string opener = findOpener();
    if (opener.empty()) {
        Log::write(std::string("openUrl: nothing here can open links (") + kOpener +
                   " is not installed): " + url);
        return false;
    }
    char* const argv[] = {const_cast<char*>(kOpener), const_cast<char*>(url.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        Log::write("openUrl: could not start the opener for " + url);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls until exec: the game may have other threads.
        setsid();
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::signal(SIGPIPE, SIG_DFL);  // the game ignores it; an ignored signal survives exec
        ::execv(opener.c_str(), argv);
        _exit(127);
    }
    openings().push_back({child, url});
    return true;
}

void report(const Opening& o, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    const std::string why = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                              : "ended by signal " + std::to_string(WTERMSIG(status));
    Log::write("openUrl: could not open " + o.url + " (" + kOpener + " " + why + ")");
}

void reap(bool block) {
    auto& list = openings();
    for (size_t i = 0; i < list.size();) {
        int status = 0;
        const pid_t done = waitpid(list[i].pid, &status, block ? 0 : WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        if (done == list[i].pid) report(list[i], status);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool openUrl(std::string_view url) {
    const std::string text(url);
    if (!isOpenableUrl(url)) {
        Log::write("openUrl refused (only http and https addresses open): " + text);
        return false;
    }
    if (!launching) {
        Log::write("openUrl: " + text);
        return true;
    }
    return launch(text);
}

void pollUrlOpeners() {
    if (!openings().empty()) reap(false);
}

void waitForUrlOpeners() { reap(true); }

void setUrlLaunching(bool on) { launching = on; }
bool urlLaunching() { return launching; }

}  // namespace engine
