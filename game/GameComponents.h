#pragma once

namespace game {

/// Registers every component type of the game under its class name ("BusWorking"), so that
/// scene files and templates can name them. Call once at start-up after
/// engine::registerComponents() (the executable and the game's test programs do).
void registerComponents();

}  // namespace game
