/*
 * Fetches single pixels from the byte buffer as float colours.
 */
#include "engine/render/Image.h"

namespace engine {

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Rows are stored top first: with height 4, y 0 reads row 3.
    const size_t row = static_cast<size_t>(height - 1 - y);
    const size_t at = (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (at + 3 >= rgba.size()) return Color::clear();
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

}  // namespace engine
