#pragma once

#include <epoxy/gl.h>

#include "engine/render/detail/GlProgram.h"

namespace engine::detail {

/// The depth texture the sun renders into, compared in the scene shader (sampler2DShadow).
class ShadowTarget {
public:
    ShadowTarget() = default;
    ShadowTarget(const ShadowTarget&) = delete;
    ShadowTarget& operator=(const ShadowTarget&) = delete;
    ~ShadowTarget();
    /// (Re)creates the map at `size` pixels per side when that differs; false if incomplete.
    bool ensure(int size);
    void bindForDrawing() const;
    [[nodiscard]] GLuint texture() const { return texture_; }
    [[nodiscard]] int size() const { return size_; }

private:
    void release();
    GLuint fbo_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
};

/// An off-screen colour and depth buffer for a 3D pass drawn at a reduced size or with
/// multisampling; resolve() draws it, scaled, into the window's framebuffer. The scaling is a
/// textured triangle rather than a framebuffer blit, which software renderers run on one thread.
class SceneTarget {
public:
    SceneTarget() = default;
    /// Builds the upscaling program; false when the driver refuses it.
    [[nodiscard]] bool init();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();
    /// (Re)creates the buffers when size or samples differ; false if the driver refuses.
    bool ensure(int width, int height, int samples);
    void bindForDrawing() const;
    /// Copies the picture into framebuffer 0 at `windowWidth` × `windowHeight`.
    void resolve(int windowWidth, int windowHeight);

private:
    void release();
    GlProgram upscale_;
    GLuint emptyVao_ = 0;
    GLuint fbo_ = 0, colorBuffer_ = 0, depth_ = 0;  // colorBuffer_: multisampled passes only
    GLuint pictureFbo_ = 0, picture_ = 0;           // the single-sample picture, as a texture
    int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace engine::detail
