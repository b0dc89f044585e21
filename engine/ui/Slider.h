#pragma once

#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyNames.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

/// A value between minValue and maxValue, shown as a track, a fill up to the value and an
/// optional round handle, and set by pressing or dragging along it. Every change of the value,
/// from a drag or from code, calls `onValueChanged` (an OperationBinding on `target`; float and
/// int operations receive the value) and raises `valueChanged`. The keys in `decreaseKeys` and
/// `increaseKeys` move it by `keyStep` of the range, so it can be set without a pointer.
class Slider final : public Graphic, public PointerTarget {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void describe(Fields<Slider>& fields);

    [[nodiscard]] float value() const { return value_; }
    /// Clamps to the range (and rounds with wholeNumbers); notifies when the value changed.
    void setValue(float v);
    /// The same, without notifying.
    void setValueWithoutNotify(float v) { value_ = constrain(v); }
    [[nodiscard]] float minValue() const { return minValue_; }
    [[nodiscard]] float maxValue() const { return maxValue_; }
    /// Sets the range (min <= max; swapped otherwise) and pulls the value into it.
    void setRange(float min, float max);
    /// The value's place in the range, 0..1.
    [[nodiscard]] float normalizedValue() const;
    void setInteractable(bool on) { interactable_ = on; }
    [[nodiscard]] bool interactable() const { return interactable_; }
    void setOnValueChanged(OperationBinding b);
    void setDirection(Direction d) { direction_ = d; }

    Signal<float> valueChanged;

    /// Applies this frame's decrease and increase keys and spends their presses (UiSystem calls
    /// it when the slider can be reached at its centre).
    void applyKeys();
    /// Moves the value by `steps` key steps (negative: towards minValue) and notifies; nothing
    /// when not interactable (keyboard or gamepad focus on the slider calls it).
    void stepBy(int steps);
    /// Whether one of its keys went down this frame (and is not spent yet).
    [[nodiscard]] bool keyPressed() const;
    /// Its decrease and increase keys (what it owns on screen).
    [[nodiscard]] KeySet keys() const;
    [[nodiscard]] std::vector<std::string> problems() const;
    [[nodiscard]] std::vector<std::string> contentProblems() const override { return problems(); }

    void populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const override;
    Component& targetComponent() override { return *this; }
    void pointerDown(const PointerEventData& e) override;
    void pointerDrag(const PointerEventData& e) override;
    void pointerUp(const PointerEventData& /*e*/) override {}

private:
    void onAwake() override;
    void onStart() override;
    [[nodiscard]] float constrain(float v) const;
    void setFromScreen(Vec2 p);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    Direction direction_ = Direction::LeftToRight;
    Color backgroundColor_{0.15f, 0.15f, 0.18f, 0.85f};
    Color fillColor_{0.2f, 0.75f, 0.3f, 1.0f};
    Color handleColor_{0.95f, 0.95f, 0.95f, 1.0f};
    bool showHandle_ = true;
    GameObject* target_ = nullptr;
    std::string onValueChanged_;
    std::vector<std::string> decreaseKeys_;
    std::vector<std::string> increaseKeys_;
    float keyStep_ = 0.1f;
};

}  // namespace engine::ui
