#pragma once

namespace engine {

/// Registers every component type of the engine under its class name ("Rigidbody",
/// "ui::Image" as "Image"), so that scene files and templates can name them. Call once at start-up,
/// before any scene loads (the executable and every test program do); calling again re-registers
/// the same types. Each layer registers its own: the game calls its own registerComponents().
void registerComponents();

}  // namespace engine
