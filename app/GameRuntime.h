#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

/// How a run of the game is assembled.
struct RuntimeDef {
    bool windowed = true;     // a window, a renderer and an audio device; else headless
    bool hiddenWindow = false;
    std::string contentDir;   // scenes, templates, advert and review settings
    std::string dataDir;      // the save data folder (already opened by the preference store)
};

/// Adds the engine's subsystems in the frame's order (platform, input edges, services pump,
/// UI, audio, physics, renderer), installs the outside services and the scenes. False, after
/// one line on stderr, when the content cannot be read; a window that cannot open falls back
/// to headless with one log line.
[[nodiscard]] bool assembleRuntime(engine::Engine& engine, const RuntimeDef& def);

/// Puts the outside services back to their inert stand-ins; call before the engine ends.
void disassembleRuntime();

}  // namespace app
