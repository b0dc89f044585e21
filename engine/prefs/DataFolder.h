#pragma once

#include <optional>
#include <string>

namespace engine {

/// Where the game keeps its save data, and making sure that folder exists.
class DataFolder {
public:
    /// The folder to use: `flag` (the value of `--data-dir`) when given and not empty, else
    /// `$XDG_DATA_HOME/citybus` when that variable holds an absolute path, else
    /// `~/.local/share/citybus` (home from `$HOME`, else the user database).
    [[nodiscard]] static std::string resolve(const std::optional<std::string>& flag);

    /// Creates `folder` and any missing parents with user-only permissions (0700); a folder that
    /// already exists keeps its permissions. Returns an empty string on success, else why not
    /// (the system's reason, naming the path).
    [[nodiscard]] static std::string create(const std::string& folder);
};

}  // namespace engine
