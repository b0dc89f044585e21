/*
 * Turns presses from pointers and shortcuts into bound operations and signals. pointerDown and
 * pointerUp share the holders_ count, so several holders at once act as one press: the first calls
 * onPress, the last calls onRelease and perhaps onClick. The shortcut queries only report key and
 * pad state; they do not press the button themselves.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/KeyNames.h"

namespace engine::ui {

void Button::describe(Fields<Button>& f) {
    f.field("interactable", &Button::interactable_)
        .field("target", &Button::target_)
        .field("onPress", &Button::onPress_)
        .field("onPressArgument", &Button::onPressArgument_)
        .field("onRelease", &Button::onRelease_)
        .field("onReleaseArgument", &Button::onReleaseArgument_)
        .field("onClick", &Button::onClick_)
        .field("onClickArgument", &Button::onClickArgument_)
        .field("keys", &Button::keys_)
        .field("padButtons", &Button::padButtons_)
        .field("focusable", &Button::focusable_)
        .field("toggle", &Button::toggle_)
        .field("pressedColor", &Button::pressedColor_)
        .field("disabledColor", &Button::disabledColor_);
}

void Button::setOnPress(OperationBinding b) {
    // One target serves all three bindings: after setOnPress with target A and setOnRelease with
    // target B, a press also calls its operation on B.
    target_ = b.target;
    onPress_ = std::move(b.operation);
    onPressArgument_ = std::move(b.argument);
}
void Button::setOnRelease(OperationBinding b) {
    target_ = b.target;
    onRelease_ = std::move(b.operation);
    onReleaseArgument_ = std::move(b.argument);
}
void Button::setOnClick(OperationBinding b) {
    target_ = b.target;
    onClick_ = std::move(b.operation);
    onClickArgument_ = std::move(b.argument);
}

std::vector<std::string> Button::problems() const {
    std::vector<std::string> out;
    const std::pair<const char*, OperationBinding> all[] = {
        {"onPress", binding(onPress_, onPressArgument_)},
        {"onRelease", binding(onRelease_, onReleaseArgument_)},
        {"onClick", binding(onClick_, onClickArgument_)}};
    for (const auto& [what, b] : all)
        if (std::string p = b.problem(gameObject()); !p.empty())
            out.push_back("Button '" + gameObject().path() + "' " + what + ": " + p);
    for (const std::string& k : keys_)
        if (!keyFromName(k)) out.push_back("Button '" + gameObject().path() + "': unknown key '" + k + "'");
    for (const std::string& p : padButtons_)
        if (!padButtonFromName(p))
            out.push_back("Button '" + gameObject().path() + "': unknown pad button '" + p + "'");
    return out;
}

void Button::onStart() {
    // A bad binding or shortcut name is only logged and the button still starts; the shortcut
    // queries below skip names they cannot resolve.
    for (const std::string& p : problems()) Log::write(p);
}

Color Button::tint() const {
    // Disabled wins over pressed: a button switched off while held shows disabledColor_ although
    // holders_ is still above 0.
    if (!interactable_) return disabledColor_;
    if (isPressed()) return pressedColor_;
    return Color::white();
}

bool Button::shortcutPressed() const {
    for (const std::string& k : keys_)
        if (auto key = keyFromName(k); key && Input::keyPressed(*key)) return true;
    for (const std::string& p : padButtons_)
        if (auto b = padButtonFromName(p); b && Input::padPressed(*b)) return true;
    return false;
}

KeySet Button::pressedShortcuts() const {
    // Unlike shortcutPressed(), this collects every match: when two listed keys go down in the
    // same frame, both are in the set.
    KeySet out;
    for (const std::string& k : keys_)
        if (auto key = keyFromName(k); key && Input::keyPressed(*key)) out.add(*key);
    for (const std::string& p : padButtons_)
        if (auto b = padButtonFromName(p); b && Input::padPressed(*b)) out.add(*b);
    return out;
}

KeySet Button::shortcuts() const {
    KeySet out;
    for (const std::string& k : keys_)
        if (auto key = keyFromName(k)) out.add(*key);
    for (const std::string& p : padButtons_)
        if (auto b = padButtonFromName(p)) out.add(*b);
    return out;
}

bool Button::shortcutHeld() const {
    // Tests the held state, not this frame's press, so the result stays true while at least one
    // listed key or pad button is down.
    for (const std::string& k : keys_)
        if (auto key = keyFromName(k); key && Input::keyHeld(*key)) return true;
    for (const std::string& p : padButtons_)
        if (auto b = padButtonFromName(p); b && Input::padHeld(*b)) return true;
    return false;
}

void Button::pointerDown(const PointerEventData& /*e*/) {
    if (!interactable_) return;
    // With a finger and a key on the button the count goes 0, 1, 2 and back 2, 1, 0: onPress runs
    // at the step up to 1, onRelease at the step back to 0.
    if (++holders_ > 1) return;
    OperationBinding::call(target_, onPress_, onPressArgument_, gameObject(), &gameObject());
    pressed.raise();
}

void Button::pointerUp(const PointerEventData& e) {
    if (holders_ == 0) return;  // pressed while not interactable
    if (--holders_ > 0) return;
    // The release binding runs even when the button was made non-interactable while held, so a
    // held pedal always lets go.
    OperationBinding::call(target_, onRelease_, onReleaseArgument_, gameObject(), &gameObject());
    released.raise();
    // Checked after the release binding has run, so an operation that switches the button off
    // there also cancels the click. With several holders, the last one's e.inside decides.
    if (e.inside && interactable_ && isActiveAndEnabled()) {
        OperationBinding::call(target_, onClick_, onClickArgument_, gameObject(), &gameObject());
        clicked.raise();
    }
}

}  // namespace engine::ui
