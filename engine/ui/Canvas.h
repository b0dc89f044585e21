#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/RectLayout.h"

namespace engine::ui {

/// The root of a screen-space UI: every widget below this object is laid out in canvas units
/// and drawn over the 3D view. The canvas covers the whole screen; its units scale with the
/// screen from a reference resolution (1280×720 by default), matching width, height or a blend
/// of both (matchWidthOrHeight 0 = width, 1 = height), so a layout made for 1280×720 fills any
/// window the same way. Canvases draw in ascending sortOrder; a higher one is on top and is hit
/// first.
class Canvas final : public Component {
public:
    static void describe(Fields<Canvas>& fields);
    ~Canvas() override;

    /// Canvas units per screen pixel inverse: screen pixels per canvas unit, > 0.
    [[nodiscard]] float scaleFactor() const;
    /// Screen size in canvas units.
    [[nodiscard]] Vec2 size() const;
    /// The canvas rectangle: origin lower-left of the screen, `size()` canvas units.
    [[nodiscard]] RectLayout rootLayout() const;

    [[nodiscard]] int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }
    [[nodiscard]] Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    /// 0 matches the width, 1 the height, in between blends (geometric mean).
    void setMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
    /// False: one canvas unit is one pixel whatever the screen.
    void setScaleWithScreen(bool on) { scaleWithScreen_ = on; }

    /// Every canvas whose object is active and which is enabled, in the order they were enabled.
    [[nodiscard]] static const std::vector<Canvas*>& active();

private:
    void onEnable() override;
    void onDisable() override;

    Vec2 referenceResolution_{1280, 720};
    float matchWidthOrHeight_ = 0.5f;
    bool scaleWithScreen_ = true;
    int sortOrder_ = 0;
};

}  // namespace engine::ui
