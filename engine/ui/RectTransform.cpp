/*
 * Registers the rectangle's fields and maps a layout, computed anew on each call, to screen
 * points; without a layout the results are zero vectors.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void RectTransform::describe(Fields<RectTransform>& f) {
    f.field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_)
        .field("sizeDelta", &RectTransform::sizeDelta_);
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    const std::optional<RectLayout> l = layout();
    if (!l) return {};
    // Each corner is mapped by itself: under rotation the other two can't be derived from the
    // mapped min and max.
    return {l->toScreen.apply(l->min), l->toScreen.apply({l->min.x, l->max.y}), l->toScreen.apply(l->max),
            l->toScreen.apply({l->max.x, l->min.y})};
}

Vec2 RectTransform::screenCenter() const {
    const std::optional<RectLayout> l = layout();
    return l ? l->toScreen.apply(l->center()) : Vec2{};
}

}  // namespace engine::ui
