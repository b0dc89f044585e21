#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"
#include "engine/ui/KeyNames.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

/// A pressable widget. Its object needs a raycast-target graphic (usually an Image) to be hit.
/// A press calls `onPress`, the release calls `onRelease`, and a release over the button (or a
/// shortcut's release) then calls `onClick`: each an OperationBinding on `target` (null: this
/// object) with its argument. Keys and gamepad buttons listed in `keys` and `padButtons` press
/// it while held, so every screen can be driven without a pointer. A shortcut does what a tap
/// at the button's centre would: when something covers the button there (a dialog, an advert,
/// a lock over a level), the shortcut presses that instead, or nothing. When several active
/// buttons share a shortcut, the one drawn on top takes it, and the press is spent. A
/// non-interactable button swallows presses and does nothing. The graphic on the button's object is tinted
/// while pressed or disabled.
class Button final : public Component, public PointerTarget {
public:
    static void describe(Fields<Button>& fields);

    [[nodiscard]] bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    /// Held by a pointer or a shortcut.
    [[nodiscard]] bool isPressed() const { return holders_ > 0; }
    /// Sets a binding in code (tests, built-in dialogs).
    void setOnPress(OperationBinding b);
    void setOnRelease(OperationBinding b);
    void setOnClick(OperationBinding b);
    void setKeys(std::vector<std::string> keys) { keys_ = std::move(keys); }
    void setPadButtons(std::vector<std::string> buttons) { padButtons_ = std::move(buttons); }

    /// Raised after the bindings, for code that listens instead of binding.
    Signal<> pressed;
    Signal<> released;
    Signal<> clicked;

    /// Whether a press, release or click of this button calls the operation `op` (the
    /// autopilot finds a button by what it does, as a player finds it by its caption).
    /// A binding written "Type.Operation" calls "Operation".
    [[nodiscard]] bool calls(std::string_view op) const {
        return namesOperation(onPress_, op) || namesOperation(onRelease_, op) || namesOperation(onClick_, op);
    }

    /// Every binding problem of this button, one line each (the content checker reports them).
    [[nodiscard]] std::vector<std::string> problems() const;
    [[nodiscard]] std::vector<std::string> contentProblems() const override { return problems(); }
    /// The colour multiplied into this object's graphic now.
    [[nodiscard]] Color tint() const;

    /// Shortcuts: whether any listed key or pad button went down this frame / is held now.
    [[nodiscard]] bool shortcutPressed() const;
    [[nodiscard]] bool shortcutHeld() const;
    /// This button's shortcuts that went down this frame and are not spent yet.
    [[nodiscard]] KeySet pressedShortcuts() const;
    [[nodiscard]] bool hasShortcut() const { return !keys_.empty() || !padButtons_.empty(); }
    /// This button's shortcuts, whether pressed or not (what it owns on screen).
    [[nodiscard]] KeySet shortcuts() const;
    /// Whether keyboard and gamepad focus can land on it (default true; an advert strip is
    /// pressed by pointer only).
    [[nodiscard]] bool focusable() const { return focusable_; }
    void setFocusable(bool on) { focusable_ = on; }
    /// A switch (ON / OFF): with focus on it, Left and Right press it as Enter does.
    [[nodiscard]] bool toggle() const { return toggle_; }
    void setToggle(bool on) { toggle_ = on; }

    Component& targetComponent() override { return *this; }
    void pointerDown(const PointerEventData& e) override;
    void pointerUp(const PointerEventData& e) override;

private:
    void onStart() override;
    [[nodiscard]] OperationBinding binding(const std::string& op, const std::string& arg) const {
        return {target_, op, arg};
    }

    [[nodiscard]] static bool namesOperation(std::string_view binding, std::string_view op) {
        if (op.empty()) return false;
        if (binding == op) return true;
        const size_t dot = binding.rfind('.');
        return dot != std::string_view::npos && binding.substr(dot + 1) == op;
    }

    bool interactable_ = true;
    GameObject* target_ = nullptr;
    std::string onPress_, onPressArgument_;
    std::string onRelease_, onReleaseArgument_;
    std::string onClick_, onClickArgument_;
    std::vector<std::string> keys_;
    std::vector<std::string> padButtons_;
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    bool focusable_ = true;
    bool toggle_ = false;
    int holders_ = 0;  // pointers and shortcuts holding it down
};

}  // namespace engine::ui
