#pragma once

#include <string>
#include <vector>

namespace engine {

/// One renderer quality preset.
struct QualityPreset {
    std::string name;
    bool shadows = false;      ///< the sun casts a shadow map
    int shadowMapSize = 0;     ///< pixels per side of the shadow map
    float shadowDistance = 0;  ///< metres in front of the camera that get shadows
    float drawDistance = 500;  ///< metres; farther meshes are not drawn, fog hides the edge
    int antiAliasing = 0;      ///< multisample count of the 3D pass (0: none)
};

/// The process-wide renderer quality: a list of presets selected by index, and a render scale
/// for slow GPUs. Selecting takes effect at the next frame and stays across scene loads. No
/// preset uses anisotropic filtering (it stalls software renderers).
class Quality {
public:
    /// The presets, index 0 (fastest) to 5; preset 3 draws no shadows, preset 4 does.
    [[nodiscard]] static const std::vector<QualityPreset>& presets();
    /// Selects preset `level`; a level outside the list is clamped into it with one log line.
    static void set(int level);
    /// The selected index (3 until something selects another).
    [[nodiscard]] static int level();
    [[nodiscard]] static const QualityPreset& current();

    /// The 3D pass draws at this fraction of the window's pixels (0.25..1), then scales up;
    /// the UI always draws at full size. Values outside are clamped.
    static void setRenderScale(float scale);
    [[nodiscard]] static float renderScale();
};

}  // namespace engine
