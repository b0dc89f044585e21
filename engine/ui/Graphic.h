#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectLayout.h"

namespace engine::ui {

/// Something a canvas draws in its object's rectangle (Image, Text, Slider). Graphics are drawn
/// in scene order (a parent before its children, siblings in order), so later ones lie on top.
/// A graphic with raycastTarget set catches pointer presses and stops them reaching anything
/// behind it, the 3D world included.
class Graphic : public Component {
public:
    /// Straight-alpha colour, each channel 0..1.
    [[nodiscard]] Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    /// Appends this graphic's geometry for `layout`, every colour multiplied by `tint`.
    /// UiSystem calls it while building the frame's draw list.
    virtual void populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const = 0;

protected:
    template <class T>
    static void describeGraphic(Fields<T>& f) {
        f.template field<Color>("color", &Graphic::color_);
        f.template field<bool>("raycastTarget", &Graphic::raycastTarget_);
    }
    [[nodiscard]] static Color multiply(Color a, Color b) {
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }

    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
