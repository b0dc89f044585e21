#pragma once

#include <epoxy/gl.h>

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
/// multisampling; resolve() copies it, scaled, into the window's framebuffer.
class SceneTarget {
public:
    SceneTarget() = default;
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
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;   // single-sample copy of a multisampled pass
    int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace engine::detail
