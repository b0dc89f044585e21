#pragma once

#include "engine/core/Math.h"

namespace engine {

/// How a surface looks: its lit colour and the light it gives off itself (lit lamps, screens).
/// Colours in 0..1; emission adds to the lit colour and ignores lights and shadows.
struct Material {
    Color color = Color::white();
    Color emission = Color::black();
};

}  // namespace engine
