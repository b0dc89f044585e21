#pragma once

#include <string>

namespace engine {

/// Names exactly this build of the program: the linker's build ids (ELF .note.gnu.build-id) of
/// the executable and of the libraries that sit beside the engine's own (the engine and the
/// game), folded into 16 hex digits. Read from the loaded images: no file is opened.
class BuildIdentity {
public:
    /// "VERSION+HEX" (`version` as given by the app); a build without ids gives "VERSION+none".
    [[nodiscard]] static std::string of(const std::string& version);
};

}  // namespace engine
