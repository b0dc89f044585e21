#include "engine/ui/RectLayout.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The z rotation of a UI element, degrees counter-clockwise: where the rotation takes +X.
float zRotationDegrees(const Transform& t) {
    const Vec3 x = t.localRotation() * Vec3::right();
    return std::atan2(x.y, x.x) * kRadToDeg;
}
}  // namespace

bool RectLayout::contains(Vec2 screenPoint) const {
    const Affine2 inv = toScreen.inverse();
    if (inv.determinant() == 0.0f) return false;
    const Vec2 p = inv.apply(screenPoint);
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

RectLayout RectLayout::child(const RectTransform* rect, const GameObject& childObject) const {
    const Transform& t = childObject.transform();
    const Vec2 parentSize = size();
    Vec2 pivotAt = center();
    Vec2 childSize = parentSize;
    Vec2 pivot{0.5f, 0.5f};
    if (rect) {
        const Vec2 refMin{min.x + parentSize.x * rect->anchorMin().x,
                          min.y + parentSize.y * rect->anchorMin().y};
        const Vec2 refMax{min.x + parentSize.x * rect->anchorMax().x,
                          min.y + parentSize.y * rect->anchorMax().y};
        const Vec2 span = refMax - refMin;
        pivot = rect->pivot();
        childSize = span + rect->sizeDelta();
        pivotAt = Vec2{refMin.x + span.x * pivot.x, refMin.y + span.y * pivot.y} + rect->anchoredPosition();
    }
    pivotAt += Vec2{t.localPosition().x, t.localPosition().y};
    RectLayout out;
    out.min = Vec2{-pivot.x * childSize.x, -pivot.y * childSize.y};
    out.max = out.min + childSize;
    // Most widgets are neither turned nor scaled: the rotation (an atan2, a sine and a cosine)
    // and the scale are then identities, and leaving them out gives the same map.
    out.toScreen = toScreen * Affine2::translation(pivotAt);
    if (t.localRotation() != Quat{}) out.toScreen = out.toScreen * Affine2::rotation(zRotationDegrees(t));
    if (t.localScale().x != 1.0f || t.localScale().y != 1.0f)
        out.toScreen = out.toScreen * Affine2::scale({t.localScale().x, t.localScale().y});
    return out;
}

std::optional<RectLayout> RectLayout::of(const GameObject& object) {
    if (const Canvas* canvas = object.getComponent<Canvas>()) return canvas->rootLayout();
    const GameObject* parent = object.parent();
    if (!parent) return std::nullopt;
    std::optional<RectLayout> up = of(*parent);
    if (!up) return std::nullopt;
    return up->child(object.getComponent<RectTransform>(), object);
}

}  // namespace engine::ui
