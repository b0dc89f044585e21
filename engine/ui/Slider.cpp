/*
 * Turns pointer positions and key presses into a value within a range and draws that value as a
 * bar. Pointer events go through setFromScreen() and keys through applyKeys() and stepBy(); both
 * end in setValue(), which constrains the value, stores it and notifies. Drawing reads the stored
 * value back through normalizedValue(). The range must be ordered before a value is constrained,
 * which onAwake() and setRange() see to.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/KeyNames.h"

namespace engine::ui {

// The direction names stand in the order of the Direction enumerators. A new direction needs its
// name at the same place and a case in both setFromScreen() and populate().
void Slider::describe(Fields<Slider>& f) {
    describeGraphic(f);
    f.field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("value", &Slider::value_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("interactable", &Slider::interactable_)
        .enumField("direction", &Slider::direction_,
                   {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
        .field("backgroundColor", &Slider::backgroundColor_)
        .field("fillColor", &Slider::fillColor_)
        .field("handleColor", &Slider::handleColor_)
        .field("showHandle", &Slider::showHandle_)
        .field("target", &Slider::target_)
        .field("onValueChanged", &Slider::onValueChanged_)
        .field("decreaseKeys", &Slider::decreaseKeys_)
        .field("increaseKeys", &Slider::increaseKeys_)
        .field("keyStep", &Slider::keyStep_);
}

// A reversed range is swapped first because std::clamp requires min <= max. The value is assigned
// directly, so waking up notifies nobody.
void Slider::onAwake() {
    if (minValue_ > maxValue_) std::swap(minValue_, maxValue_);
    value_ = constrain(value_);
}

void Slider::onStart() {
    for (const std::string& p : problems()) Log::write(p);
}

// Collects every problem instead of stopping at the first. The key methods skip names they can't
// resolve, so a misspelled key shows up only here.
std::vector<std::string> Slider::problems() const {
    std::vector<std::string> out;
    if (std::string p = OperationBinding{target_, onValueChanged_, {}}.problem(gameObject()); !p.empty())
        out.push_back("Slider '" + gameObject().path() + "' onValueChanged: " + p);
    for (const auto* list : {&decreaseKeys_, &increaseKeys_})
        for (const std::string& k : *list)
            if (!keyFromName(k))
                out.push_back("Slider '" + gameObject().path() + "': unknown key '" + k + "'");
    return out;
}

// NaN has to be replaced before the clamp, which would let it through; as NaN never equals itself,
// setValue() would then see a change on every call.
float Slider::constrain(float v) const {
    if (std::isnan(v)) v = minValue_;
    v = std::clamp(v, minValue_, maxValue_);
    return wholeNumbers_ ? std::round(v) : v;
}

// Compares after constraining, so dragging on past an end stays silent. The value is stored before
// anyone is told, so handlers read the new one; if the bound operation sets the slider again,
// valueChanged gets that later value.
void Slider::setValue(float v) {
    const float next = constrain(v);
    if (next == value_) return;
    value_ = next;
    if (!onValueChanged_.empty())
        OperationBinding{target_, onValueChanged_, {}}.invoke(gameObject(), &gameObject(), value_);
    valueChanged.raise(value_);
}

// Both bounds are in place before the value is constrained again. With a value of 8, going from
// 0..10 to 0..5 gives 5 and notifies; a value of 3 stays and nothing is raised.
void Slider::setRange(float min, float max) {
    if (min > max) std::swap(min, max);
    minValue_ = min;
    maxValue_ = max;
    setValue(value_);
}

// An empty range has no place to report and gives 0 instead of dividing by zero.
float Slider::normalizedValue() const {
    return maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0.0f;
}

// Keeps just the target and the operation; setValue() builds a new binding from the two for each
// call.
void Slider::setOnValueChanged(OperationBinding b) {
    target_ = b.target;
    onValueChanged_ = std::move(b.operation);
}

// Only looks at the presses; applyKeys() is what spends them.
bool Slider::keyPressed() const {
    for (const auto* keys : {&decreaseKeys_, &increaseKeys_})
        for (const std::string& k : *keys)
            if (auto key = keyFromName(k); key && Input::keyPressed(*key)) return true;
    return false;
}

KeySet Slider::keys() const {
    KeySet out;
    for (const auto* keys : {&decreaseKeys_, &increaseKeys_})
        for (const std::string& k : *keys)
            if (auto key = keyFromName(k)) out.add(*key);
    return out;
}

void Slider::applyKeys() {
    // A decrease and an increase key pressed in the same frame are both applied, one after the
    // other, and each step can notify.
    for (const auto& [keys, sign] : {std::pair{&decreaseKeys_, -1}, std::pair{&increaseKeys_, 1}}) {
        for (const std::string& k : *keys) {
            const auto key = keyFromName(k);
            if (!key || !Input::keyPressed(*key)) continue;
            Input::consumeKeyPress(*key);  // a non-interactable slider swallows it, as it does a press
            stepBy(sign);
        }
    }
}

void Slider::stepBy(int steps) {
    if (!interactable_ || steps == 0) return;
    const float step = keyStep_ * (maxValue_ - minValue_);
    // Whole-number sliders move by at least 1, or rounding could undo the step: in 0..3 a keyStep
    // of 0.1 gives 0.3, and 1.3 would round back to 1.
    const float by = wholeNumbers_ ? std::max(1.0f, step) : step;
    setValue(value_ + static_cast<float>(steps) * by);
}

void Slider::setFromScreen(Vec2 p) {
    if (!interactable_) return;
    const std::optional<RectLayout> l = RectLayout::of(gameObject());
    if (!l) return;
    // Back in local space the track lies along an axis, so rotation and scale need no handling
    // below.
    const Vec2 local = l->toScreen.inverse().apply(p);
    const Vec2 size = l->size();
    float t = 0;
    // t is measured from the end where the value is smallest. With min.x -100, a width of 200 and
    // local.x 50, LeftToRight gives 0.75 and RightToLeft 0.25. A rectangle without extent gives 0.
    switch (direction_) {
        case Direction::LeftToRight:
            t = size.x > 0 ? (local.x - l->min.x) / size.x : 0;
            break;
        case Direction::RightToLeft:
            t = size.x > 0 ? (l->max.x - local.x) / size.x : 0;
            break;
        case Direction::BottomToTop:
            t = size.y > 0 ? (local.y - l->min.y) / size.y : 0;
            break;
        case Direction::TopToBottom:
            t = size.y > 0 ? (l->max.y - local.y) / size.y : 0;
            break;
    }
    // The clamp holds a drag beyond the track at its end. In 0..10 a t of 0.75 gives 7.5, or 8
    // with wholeNumbers.
    setValue(minValue_ + math::clamp01(t) * (maxValue_ - minValue_));
}

void Slider::pointerDown(const PointerEventData& e) { setFromScreen(e.position); }
void Slider::pointerDrag(const PointerEventData& e) { setFromScreen(e.position); }

void Slider::populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const {
    // Not greyed when non-interactable: display-only sliders (the fuel gauge) keep their colours.
    const Color t = multiply(color_, tint);
    const Vec2 mn = layout.min, mx = layout.max;
    const float thickness = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft)
                                ? mx.y - mn.y
                                : mx.x - mn.x;
    const float radius = thickness * 0.5f;
    // Shapes go into the builder's scratch pieces: nothing is allocated per frame.
    MeshBuilder::Scratch& s = mesh.scratch();
    // Must come before the references below are taken, since growing the list may move its pieces.
    if (s.pieces.size() < 2) s.pieces.resize(2);
    Polygon& a = s.pieces[0];
    Polygon& b = s.pieces[1];
    shapes::roundedRectangle(mn, mx, radius, a);
    mesh.polygon(a, layout.toScreen, multiply(backgroundColor_, t));
    // Clamped so that the fill stays inside the track even if the stored value lies outside the
    // range.
    const float v = math::clamp01(normalizedValue());
    Vec2 fillMin = mn, fillMax = mx, handle;
    // Only the fill edge at the value moves, and the handle is centred on it. For a bar from 0 to
    // 200 at v 0.25, LeftToRight fills 0..50 and RightToLeft 150..200.
    switch (direction_) {
        case Direction::LeftToRight:
            fillMax.x = mn.x + (mx.x - mn.x) * v;
            handle = {fillMax.x, (mn.y + mx.y) * 0.5f};
            break;
        case Direction::RightToLeft:
            fillMin.x = mx.x - (mx.x - mn.x) * v;
            handle = {fillMin.x, (mn.y + mx.y) * 0.5f};
            break;
        case Direction::BottomToTop:
            fillMax.y = mn.y + (mx.y - mn.y) * v;
            handle = {(mn.x + mx.x) * 0.5f, fillMax.y};
            break;
        case Direction::TopToBottom:
            fillMin.y = mx.y - (mx.y - mn.y) * v;
            handle = {(mn.x + mx.x) * 0.5f, fillMin.y};
            break;
    }
    if (v > 0.0f) {
        // Clip the full rounded bar rather than rounding a short one, so a nearly empty fill stays
        // the track's shape at its start.
        shapes::clip(a, {1, 0}, fillMin.x, b);
        // Each cut keeps the side its normal points to, so upper limits are passed negated: -x >=
        // -fillMax.x means x <= fillMax.x. The pieces swap roles at each cut, and after four the
        // result is back in a, which held the track outline at the start.
        shapes::clip(b, {-1, 0}, -fillMax.x, a);
        shapes::clip(a, {0, 1}, fillMin.y, b);
        shapes::clip(b, {0, -1}, -fillMax.y, a);
        mesh.polygon(a, layout.toScreen, multiply(fillColor_, t));
    }
    if (showHandle_) {
        // The handle is one and a half times as wide as the track: a thickness of 20 gives a
        // radius of 15.
        const float r = thickness * 0.75f;
        shapes::ellipse(handle - Vec2{r, r}, handle + Vec2{r, r}, 32, a);
        mesh.polygon(a, layout.toScreen, multiply(handleColor_, t));
    }
}

}  // namespace engine::ui
