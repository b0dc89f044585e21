#include "engine/prefs/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// mkdir that treats an existing directory as success; anything else at that path is a failure.
bool makeOne(const std::string& path, std::string& why) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    const int err = errno;
    struct stat st {};
    // An existing directory is fine whatever mkdir says (EEXIST, or EROFS/EACCES on some systems).
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    why = path + ": " + std::strerror(err == EEXIST ? ENOTDIR : err);
    return false;
}

}  // namespace

std::string DataFolder::resolve(const std::optional<std::string>& flag) {
    if (flag && !flag->empty()) return *flag;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/citybus";
    return homeFolder() + "/.local/share/citybus";
}

std::string DataFolder::create(const std::string& folder) {
    if (folder.empty()) return "empty data folder path";
    std::string why;
    // Every prefix ending before a '/' (skipping the root), then the folder itself.
    for (std::size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
        if (folder[at - 1] == '/') continue;
        if (!makeOne(folder.substr(0, at), why)) return why;
    }
    if (folder.back() != '/' && !makeOne(folder, why)) return why;
    return {};
}

}  // namespace engine
