/*
 * Draws a UI draw list over the window, with at most one GL draw call per command. draw() checks
 * the list, uploads its vertices and indices, then for each command picks a texture through
 * textureFor(), a program through isWhite() and a scissor box. Textures are cached by id and
 * uploaded again when their version changes; the frame counter that draw() advances decides when
 * dropUnused() frees them. init() must succeed before the first draw().
 */
#include "engine/render/detail/UiPass.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/detail/Shaders.h"

namespace engine::detail {
namespace {

constexpr std::int64_t kKeepUnusedFrames = 300;  // a texture not drawn for ~5 s at 60 fps is freed

// Acts on the texture currently bound. Only level 0 is uploaded and GL's default minifying filter
// expects mipmaps, so without GL_LINEAR the texture would be incomplete.
void setSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

UiPass::~UiPass() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiPass::init() {
    if (!program_.build("ui", shaders::kUiVertex, shaders::kUiFragment) ||
        !solid_.build("ui solid", shaders::kUiVertex, shaders::kUiSolidFragment))
        return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer, which is why draw() rebinds only vbo_ before
    // uploading.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = static_cast<GLsizei>(sizeof(ui::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ui::Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ui::Vertex, u)));
    glEnableVertexAttribArray(2);
    // The four colour bytes starting at r are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ui::Vertex, r)));
    glBindVertexArray(0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    setSampling();
    return true;
}

// Returns the GL name to draw with and sets alphaOnly_ as a second result, valid until the next
// call. A missing, empty or too short texture falls back to the white pixel.
GLuint UiPass::textureFor(const ui::Texture* t) {
    alphaOnly_ = false;
    if (!t || t->width <= 0 || t->height <= 0) return white_;
    const size_t channels = t->format == ui::PixelFormat::A8 ? 1 : 4;
    // A 3 × 2 texture needs 24 bytes as RGBA8 or 6 as A8; with fewer, glTexImage2D would read past
    // the vector.
    if (t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * channels)
        return white_;
    alphaOnly_ = channels == 1;
    GpuTexture& g = textures_[t->id];
    // Stamped before the version check, so a cached texture that needs no upload still counts as
    // used.
    g.lastUsedFrame = frame_;
    if (g.id && g.version == t->version) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed; under the default alignment of 4, an A8 row 3 pixels wide would be
    // read as 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (channels == 1)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width, t->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     t->pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels.data());
    setSampling();
    g.version = t->version;
    return g.id;
}

bool UiPass::isWhite(const ui::Texture* t) {
    if (!t || t->width <= 0 || t->height <= 0) return true;  // drawn with white_
    if (t->width != 1 || t->height != 1 || t->format != ui::PixelFormat::RGBA8 || t->pixels.size() < 4)
        return false;
    return std::all_of(t->pixels.begin(), t->pixels.begin() + 4, [](std::uint8_t v) { return v == 255; });
}

void UiPass::dropUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture last drawn in frame 10 survives the check in frame 300, when it is 290 frames
        // old, and goes in frame 360 at 350.
        if (frame_ - it->second.lastUsedFrame > kKeepUnusedFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

int UiPass::draw(const ui::DrawList& list, int windowWidth, int windowHeight) {
    // Counted before the early returns, so cached textures age even while the list is empty.
    ++frame_;
    if (frame_ % 60 == 0) dropUnused();
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return 0;
    // An index past the vertices would make the driver read outside the buffer.
    const auto vertexCount = static_cast<std::uint32_t>(list.vertices.size());
    if (std::any_of(list.indices.begin(), list.indices.end(),
                    [vertexCount](std::uint32_t i) { return i >= vertexCount; })) {
        if (!warnedBadList_) Log::write("renderer: a UI draw list indexes past its vertices; not drawn");
        warnedBadList_ = true;
        return 0;
    }
    // Positions are in the list's own screen units; sx and sy convert scissor boxes to window
    // pixels. A list 800 wide in a window 1600 wide gives sx = 2, so a box at x = 100 starts at
    // pixel 200.
    const float sw = static_cast<float>(list.screenWidth > 0 ? list.screenWidth : windowWidth);
    const float sh = static_cast<float>(list.screenHeight > 0 ? list.screenHeight : windowHeight);
    const float sx = static_cast<float>(windowWidth) / sw, sy = static_cast<float>(windowHeight) / sh;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is weighted by source alpha, while alpha itself uses a factor of one so that coverage
    // accumulates.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so both get uScreen. program_ is bound last to match the
    // starting value of current.
    solid_.use();
    solid_.set("uScreen", glm::vec2(sw, sh));
    program_.use();
    program_.set("uScreen", glm::vec2(sw, sh));
    program_.set("uTexture", 0);
    const GLint alphaLoc = program_.location("uAlphaOnly");
    const GlProgram* current = &program_;
    bool blending = true;
    const auto setBlending = [&blending](bool on) {
        if (on == blending) return;
        blending = on;
        if (on)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    };
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ui::Vertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    int calls = 0;
    const auto indexTotal = static_cast<std::uint32_t>(list.indices.size());
    for (const ui::DrawCommand& c : list.commands) {
        if (c.indexCount == 0 || c.firstIndex >= indexTotal) continue;
        // A command running past the end is cut short: with 12 indices in the list, firstIndex 9
        // and indexCount 6 draw 3.
        const std::uint32_t count = std::min(c.indexCount, indexTotal - c.firstIndex);
        // The vertices' alpha scales whatever is drawn: all 0 draws nothing (an invisible hit
        // area), all 255 with the white pixel needs no blending.
        std::uint8_t lowest = 255, highest = 0;
        for (auto i = list.indices.begin() + c.firstIndex; i != list.indices.begin() + c.firstIndex + count;
             ++i) {
            const std::uint8_t a = list.vertices[*i].a;
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
        }
        if (highest == 0) continue;
        const ui::Texture* texture = list.findTexture(c.textureId);
        const GLuint textureId = textureFor(texture);
        const bool solid = isWhite(texture);
        const GlProgram* wanted = solid ? &solid_ : &program_;
        if (wanted != current) {
            wanted->use();
            current = wanted;
        }
        if (solid) {
            setBlending(lowest < 255);
        } else {
            setBlending(true);
            glBindTexture(GL_TEXTURE_2D, textureId);
            // glUniform1i writes to the program in use, which is program_ here because the command
            // is not solid.
            glUniform1i(alphaLoc, alphaOnly_ ? 1 : 0);
        }
        if (c.scissor) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor rejects negative sizes and would keep the previous box, so they are
            // clamped to 0, which clips everything.
            glScissor(static_cast<GLint>(static_cast<float>(c.scissor->x) * sx),
                      static_cast<GLint>(static_cast<float>(c.scissor->y) * sy),
                      static_cast<GLsizei>(std::max(0.0f, static_cast<float>(c.scissor->width) * sx)),
                      static_cast<GLsizei>(std::max(0.0f, static_cast<float>(c.scissor->height) * sy)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Clearing the depth buffer obeys this mask, so it must be on again before the next depth
    // clear.
    glDepthMask(GL_TRUE);
    return calls;
}

}  // namespace engine::detail
