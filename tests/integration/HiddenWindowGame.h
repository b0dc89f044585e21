#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/scene_io/SceneLoader.h"

namespace test {

/// Adds a hidden SDL window to `eng` and assembles the rest as the headless game has it (no
/// renderer to pay for, adverts that close themselves), the save data in `dataDir`: a player's
/// keys, pointer and pad reach the game through the window's own event path. `window`, when
/// given, is set to the window.
[[nodiscard]] inline ::testing::AssertionResult startHiddenWindowGame(engine::Engine& eng,
                                                                      const std::string& dataDir,
                                                                      engine::Window** window = nullptr) {
    engine::WindowDef wd;
    wd.hidden = true;
    wd.vsync = false;
    auto w = engine::Window::create(wd);
    if (!w)
        return ::testing::AssertionFailure()
               << "no window (SDL_VIDEODRIVER=offscreen gives one without a display)";
    if (window) *window = w.get();
    eng.addSubsystem(std::move(w));
    app::RuntimeDef def;
    def.windowed = false;
    def.contentDir = engine::SceneLoader::defaultContentDir();
    def.dataDir = dataDir;
    if (!app::assembleRuntime(eng, def))
        return ::testing::AssertionFailure() << "the runtime did not assemble";
    return ::testing::AssertionSuccess();
}

/// Puts one event in SDL's queue, where the system puts a real one.
inline void pushEvent(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

/// A key going down or up, as SDL delivers it.
inline void pushKey(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    pushEvent(e);
}

}  // namespace test
