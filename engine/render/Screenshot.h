#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

/// Draws the current frame with the running engine's Renderer and writes it to `path` as PNG.
/// False, with one log line, when there is no renderer (headless runs) or the file cannot be
/// written.
[[nodiscard]] bool saveScreenshot(const std::string& path);

/// Writes `image` as a PNG file; false (with one log line) when it cannot.
[[nodiscard]] bool writePng(const Image& image, const std::string& path);

}  // namespace engine
