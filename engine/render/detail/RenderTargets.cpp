/*
 * Creates and frees the framebuffers for the shadow map and for the off-screen 3D picture. In both
 * classes ensure() returns at once when the request matches what exists; otherwise it releases the
 * old buffers, builds new ones and records their size only once the driver reports them complete.
 * The order of use is ensure(), bindForDrawing(), the draws and, for the scene, resolve(), which
 * brings the picture to framebuffer 0. The destructors issue GL calls, so the context must still
 * be current.
 */
#include "engine/render/detail/RenderTargets.h"

#include "engine/core/Log.h"
#include "engine/render/detail/Shaders.h"

namespace engine::detail {

ShadowTarget::~ShadowTarget() { release(); }

void ShadowTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    // Zeroed names make a second release() harmless and force the next ensure() to rebuild.
    fbo_ = texture_ = 0;
    size_ = 0;
}

bool ShadowTarget::ensure(int size) {
    if (size == size_ && fbo_) return true;
    release();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of a compared depth texture gives 2×2 percentage-closer filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup yields 1 where the reference depth is at most the stored one, so 1 means lit and 0
    // means shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are switched off; otherwise the
    // framebuffer may count as incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::write("renderer: shadow map of " + std::to_string(size) +
                   " pixels is not supported; no shadows");
        release();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
}

SceneTarget::~SceneTarget() {
    release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneTarget::init() {
    // The upscale program is built by the first ensure(): a window drawn at full size never needs it.
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    // Without multisampling both names are the same framebuffer, which must be deleted only once.
    if (pictureFbo_ && pictureFbo_ != fbo_) glDeleteFramebuffers(1, &pictureFbo_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (picture_) glDeleteTextures(1, &picture_);
    fbo_ = colorBuffer_ = depth_ = pictureFbo_ = picture_ = 0;
    width_ = height_ = 0;
    samples_ = -1;
}

bool SceneTarget::ensure(int width, int height, int samples) {
    if (fbo_ && width == width_ && height == height_ && samples == samples_) return true;
    if (!upscale_.id() && !upscale_.build("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment))
        return false;
    release();
    glGenTextures(1, &picture_);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Zero samples gives ordinary single-sample storage, so one call serves both cases. Depth and
    // colour ask for the same count because mixed counts make a framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (samples > 0) {
        glGenRenderbuffers(1, &colorBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Single-sample passes draw straight into picture_, and equal names tell resolve() that no
    // blit is needed. The multisampled branch below replaces the alias with a framebuffer of its
    // own.
    pictureFbo_ = fbo_;
    if (ok && samples > 0) {
        glGenFramebuffers(1, &pictureFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::write("renderer: an off-screen pass of " + std::to_string(width) + "x" + std::to_string(height) +
                   " with " + std::to_string(samples) + " samples is not supported");
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void SceneTarget::bindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void SceneTarget::resolve(int windowWidth, int windowHeight) {
    if (pictureFbo_ != fbo_) {
        // A multisampled picture resolves at its own size before it may be scaled.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pictureFbo_);
        // A multisample blit needs source and destination rectangles of equal size, hence width_
        // and height_ on both sides.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    upscale_.use();
    upscale_.set("uPicture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_);
    // The core profile needs a vertex array bound even though the vertices come from gl_VertexID
    // alone.
    glBindVertexArray(emptyVao_);
    // IDs 0, 1 and 2 give the clip corners (-1, -1), (3, -1) and (-1, 3), so one triangle covers
    // the viewport with texture coordinates 0 to 1 across its visible part.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Only the depth test is switched back on; culling, blending and scissoring stay off for
    // whatever draws next.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::detail
