/*
 * Finds the running engine's Renderer, has it draw and read back a picture, and encodes the result
 * as a PNG file.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

bool writePng(const Image& image, const std::string& path) {
    // Four bytes per pixel: a 640 x 480 image needs 1,228,800 bytes. With fewer, the encoder would
    // read past the end of the buffer.
    if (image.empty() ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::write("screenshot: nothing to write to " + path);
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        Log::write("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

bool saveScreenshot(const std::string& path) {
    Renderer* renderer = Engine::exists() ? Engine::current().subsystem<Renderer>() : nullptr;
    if (!renderer) {
        Log::write("screenshot: no renderer in this run, " + path + " not written");
        return false;
    }
    return writePng(renderer->capture(), path);
}

}  // namespace engine
