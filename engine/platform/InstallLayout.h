#pragma once

#include <string>

namespace engine {

/// Where the game's own files are, found from the running program rather than from where it was
/// built: an installed game is PREFIX/bin/citybus beside PREFIX/share/citybus/{content,fonts},
/// and a build tree mirrors that (build/bin/citybus, build/share/citybus/content), so the same
/// program runs from either and from any working directory.
class InstallLayout {
public:
    /// The folder holding the running program (from /proc/self/exe); "." when it cannot be read.
    [[nodiscard]] static std::string executableDir();
    /// The game's shared files: executableDir()/../share/citybus, normalised.
    [[nodiscard]] static std::string shareDir();
    /// The content folder: `$CITYBUS_CONTENT_DIR` when set and not empty, else shareDir()/content.
    [[nodiscard]] static std::string contentDir();
    /// The fonts shipped with the game: shareDir()/fonts (searched before the system's).
    [[nodiscard]] static std::string fontsDir();
    /// Where the log of the last runs is kept: `$XDG_STATE_HOME/citybus` when that variable holds
    /// an absolute path, else ~/.local/state/citybus (home from `$HOME`, else the user database).
    [[nodiscard]] static std::string stateDir();
};

}  // namespace engine
