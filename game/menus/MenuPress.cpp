/*
 * Small helpers for the menu screens that scale a pressed object, play the click and switch
 * objects on or off.
 */
#include "game/menus/MenuPress.h"

#include "game/menus/SoundManager.h"

namespace MenuPress {

void scale(engine::GameObject* obj, float s) {
    if (obj) obj->transform().setLocalScale(s);
}

void click(SoundManager* sound) {
    if (sound) sound->ButtonClickSound();
}

void show(engine::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

}  // namespace MenuPress
