/*
 * Holds the wanted fullscreen and vsync values for the whole process and counts real changes, so a
 * reader that remembers the last count needs one comparison to learn that something is new.
 */
#include "engine/platform/WindowOptions.h"

namespace engine {

namespace {
bool fullscreenWanted = false;
bool vsyncWanted = true;
std::uint32_t changes = 0;
}  // namespace

void WindowOptions::setFullscreen(bool on) {
    if (on == fullscreenWanted) return;
    fullscreenWanted = on;
    ++changes;
}

bool WindowOptions::fullscreen() { return fullscreenWanted; }

void WindowOptions::setVsync(bool on) {
    if (on == vsyncWanted) return;
    vsyncWanted = on;
    ++changes;
}

bool WindowOptions::vsync() { return vsyncWanted; }

std::uint32_t WindowOptions::revision() { return changes; }

void WindowOptions::reset() {
    fullscreenWanted = false;
    vsyncWanted = true;
    changes = 0;
}

}  // namespace engine
