#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/detail/GlProgram.h"
#include "engine/ui/DrawList.h"

namespace engine::detail {

/// Draws a UI draw list over the frame: alpha blending, no depth, pixel projection. Keeps the
/// GPU copies of the list's textures and uploads one again when its version changes. Runs drawn
/// with a plain white texture skip sampling it, and skip blending too when every vertex is
/// opaque: the same pixels for less work on a software renderer, where UI fill is costly.
class UiPass {
public:
    UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    [[nodiscard]] bool init();
    /// Draws `list` into framebuffer 0 of `windowWidth` × `windowHeight` pixels; returns the
    /// number of draw calls.
    int draw(const ui::DrawList& list, int windowWidth, int windowHeight);

private:
    struct GpuTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsedFrame = 0;
    };
    GLuint textureFor(const ui::Texture* texture);
    [[nodiscard]] static bool isWhite(const ui::Texture* texture);
    void dropUnused();

    GlProgram program_;
    GlProgram solid_;  // vertex colour only
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLuint white_ = 0;
    std::unordered_map<std::uint32_t, GpuTexture> textures_;
    std::int64_t frame_ = 0;
    bool alphaOnly_ = false;
    bool warnedBadList_ = false;  // said once, not every frame
};

}  // namespace engine::detail
