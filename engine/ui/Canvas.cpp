/*
 * Works out how many screen pixels one canvas unit covers and keeps the list of enabled canvases.
 * The scale is computed afresh from the current screen size on each call, and both size() and
 * rootLayout() derive from it, so they agree after a window resize. Enabling and disabling edit
 * one process-wide list, which active() exposes by reference.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"

namespace engine::ui {

namespace {
std::vector<Canvas*>& activeList() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

void Canvas::describe(Fields<Canvas>& f) {
    f.field("referenceResolution", &Canvas::referenceResolution_)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
        .field("scaleWithScreen", &Canvas::scaleWithScreen_)
        .field("sortOrder", &Canvas::sortOrder_);
}

float Canvas::scaleFactor() const {
    const Vec2 screen = Input::screenSize();
    if (!scaleWithScreen_ || referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 ||
        screen.y <= 0)
        return 1.0f;
    // Blend in log space so that doubling one axis and halving the other cancels out.
    const float m = math::clamp01(matchWidthOrHeight_);
    // At 2560×720 against 1280×720, logW is 1 and logH is 0, so a match of 0.5 gives 2^0.5, about
    // 1.41.
    const float logW = std::log2(screen.x / referenceResolution_.x);
    const float logH = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size() const { return Input::screenSize() / scaleFactor(); }

RectLayout Canvas::rootLayout() const {
    RectLayout l;
    l.min = {0, 0};
    l.max = size();
    const float s = scaleFactor();
    l.toScreen = Affine2::scale({s, s});
    return l;
}

const std::vector<Canvas*>& Canvas::active() { return activeList(); }

// Does nothing if onDisable() already removed the pointer.
Canvas::~Canvas() { std::erase(activeList(), this); }

void Canvas::onEnable() { activeList().push_back(this); }

void Canvas::onDisable() { std::erase(activeList(), this); }

}  // namespace engine::ui
