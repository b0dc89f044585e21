#pragma once

#include "engine/core/GameObject.h"

class SoundManager;

/// The press feedback every menu button shares: the pressed control's object is scaled to the
/// same value on all three axes, and the click goes through the screen's sound manager.
namespace MenuPress {

/// Sets `obj`'s local scale to (s, s, s); a null object (an unbound argument) is ignored.
void scale(engine::GameObject* obj, float s);
/// The click sound; silent when the screen has no sound manager.
void click(SoundManager* sound);
/// Shows or hides a designer-set object; a null reference is ignored.
void show(engine::GameObject* obj, bool on);

}  // namespace MenuPress
