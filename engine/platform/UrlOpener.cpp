#include "engine/platform/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool launching = false;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Double fork: the opener is reparented to init, so no zombie is left behind and the game never
// waits for a browser.
void launch(const std::string& url) {
    const pid_t child = fork();
    if (child < 0) {
        Log::write("openUrl: could not start the opener for " + url);
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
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
    launch(text);
    return true;
}

void setUrlLaunching(bool on) { launching = on; }
bool urlLaunching() { return launching; }

}  // namespace engine
