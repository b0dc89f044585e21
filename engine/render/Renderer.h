#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"

namespace engine {

class Window;

/// What the last frame drew (diagnostics, benchmarks).
struct RenderStats {
    int cameras = 0;
    int meshes = 0;           ///< 3D meshes drawn, over all cameras
    int drawCalls = 0;        ///< instanced draws that drew them (one per run of the same shape)
    int shadowCasters = 0;    ///< meshes drawn into the shadow map
    int shadowDrawCalls = 0;  ///< instanced draws that drew them
    int contactShadows = 0;   ///< contact shadows drawn (frames without a shadow map), over all cameras
    int uiDrawCalls = 0;
    long long triangles = 0;
    bool shadows = false;                 ///< a shadow map was drawn this frame
    bool glError = false;                 ///< the driver reported an error during the frame
    int width = 0, height = 0;            ///< window pixels
    int sceneWidth = 0, sceneHeight = 0;  ///< pixels of the 3D pass (render scale)
};

/// The rendering subsystem (OpenGL 3.3 core, within the GLES 3.0 feature set). Each render()
/// gathers the world's active MeshRenderers, Cameras and the first Light, draws the sun's
/// shadow map when the quality preset asks for shadows, draws every camera in depth order into
/// its viewport (at Quality::renderScale(), scaled up), then the UI draw list
/// (engine::ui::currentDrawList()) at full size, and presents the window. Meshes that share a
/// shape draw together, one instanced call each, with their matrices and colours streamed per
/// frame, so the cost of a frame follows the number of shapes rather than of objects. Add it
/// after the Window whose context it draws into; headless runs add no Renderer at all.
class Renderer final : public Subsystem {
public:
    /// Builds the shaders in `window`'s context; null (after one log line) when the context
    /// cannot run them.
    [[nodiscard]] static std::unique_ptr<Renderer> create(Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the frame and presents it.
    void render() override;
    /// Draws the current world as render() would, without presenting, and reads it back.
    [[nodiscard]] Image capture();
    /// Each pass as one batch moved to world space on the CPU (true) or one instanced call per
    /// shape (false). The same picture; create() chooses flat batches where the window says
    /// instances cost draws of their own (a software WebGL).
    void setFlatBatches(bool on);
    /// Waits until the GPU has finished every command given so far (benchmarks).
    void finish();
    [[nodiscard]] const RenderStats& stats() const { return stats_; }

private:
    struct Impl;
    explicit Renderer(Window& window, std::unique_ptr<Impl> impl);
    void draw();

    Window& window_;
    std::shared_ptr<void> context_;  // declared before impl_: released after it
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace engine
