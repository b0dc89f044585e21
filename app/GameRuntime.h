#pragma once

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

/// How a run of the game is assembled.
struct RuntimeDef {
    bool windowed = true;  // a window, a renderer and an audio device; else headless
    bool hiddenWindow = false;
    std::string contentDir;          // scenes, templates, advert and review settings
    std::string dataDir;             // the save data folder (already opened by the preference store)
    int width = 1280, height = 720;  // the window's size in pixels
    // Adds what sits at the input boundary (a replay's recorder or player): after the platform
    // has fed Input, before the UI reads it.
    std::function<void(engine::Engine&)> addInputBoundary;
};

/// Adds the engine's subsystems in the frame's order (platform, input edges, services pump,
/// UI, audio, physics, renderer), installs the outside services and the scenes. False, after
/// one line on stderr, when the content cannot be read; a window that cannot open falls back
/// to headless with one log line.
[[nodiscard]] bool assembleRuntime(engine::Engine& engine, const RuntimeDef& def);

/// Sets the UI's text scale from the player's saved setting ("opt_text_scale", percent); the
/// runtime does it when assembled, the Options screen again when the setting changes.
void applyTextScale();

/// Adds the objects every run keeps across scenes (the notice that progress cannot be saved, the
/// language switch reading its tables from `contentDir`/strings, the road graph assisted steering
/// follows).
/// Before the first scene: a replay's recorded presses name widgets by their place among them.
void addNotices(const std::string& contentDir);

/// Puts the outside services back to their inert stand-ins; call before the engine ends.
void disassembleRuntime();

}  // namespace app
