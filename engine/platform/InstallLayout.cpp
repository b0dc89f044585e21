/*
 * Builds the game's folder paths as strings on each call, without checking that they exist or
 * creating them; content and fonts normally follow the program's location, the state folder the
 * user's environment.
 */
#include "engine/platform/InstallLayout.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

std::string InstallLayout::executableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}

std::string InstallLayout::shareDir() {
    // The ".." is folded by text alone: /opt/bin gives /opt/share/citybus, and the "." fallback
    // gives ../share/citybus, relative to the working directory.
    return (std::filesystem::path(executableDir()) / ".." / "share" / "citybus").lexically_normal().string();
}

std::string InstallLayout::contentDir() {
    if (const char* dir = std::getenv("CITYBUS_CONTENT_DIR"); dir && *dir) return dir;
    return shareDir() + "/content";
}

std::string InstallLayout::fontsDir() { return shareDir() + "/fonts"; }

std::string InstallLayout::stateDir() {
    // The XDG rules ignore a relative XDG_STATE_HOME.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/citybus";
    std::string home;
    // An empty HOME counts as unset.
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    else
        home = ".";
    return home + "/.local/state/citybus";
}

}  // namespace engine
