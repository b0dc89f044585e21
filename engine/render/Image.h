#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// An RGBA8 picture read back from the screen. Row 0 is the top row (as image files store it).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    /// The colour at pixel (x, y) counted from the lower-left corner like screen space,
    /// components 0..1; transparent black outside the picture.
    [[nodiscard]] Color pixel(int x, int y) const;
};

}  // namespace engine
