/*
 * Carries the stored key and gamepad bindings onto the HUD's buttons, the keyboard tilt and the
 * hint texts. At start the hint texts are kept as templates and everything is applied once. After
 * that each frame compares KeyBindings::revision() with the value last applied and repeats the
 * whole pass when they differ, so a swap between two actions reaches both together.
 */
#include "game/driving/HudBindings.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/KeyboardTilt.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyNames.h"
#include "engine/ui/Text.h"
#include "game/driving/KeyBindings.h"

namespace {

// The resume button answers Enter as well as the pause key, as every dialog's main button does.
constexpr std::string_view kResume = "ResumeButtonClicked";

engine::Key firstKey(std::string_view action) {
    const KeyBindings::Action* a = KeyBindings::find(action);
    return a ? KeyBindings::keys(*a)[0] : engine::Key::Unknown;
}

}  // namespace

void HudBindings::describe(engine::Fields<HudBindings>& fields) {
    fields.field("keyHints", &HudBindings::keyHints).call("apply", &HudBindings::apply);
}

// The templates must be read before the first apply(), which overwrites the texts: afterwards they
// hold key names and no placeholders.
void HudBindings::onStart() {
    hintFormats_.clear();
    for (engine::GameObject* o : keyHints) {
        const auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
        // A null object or one without a Text still adds an empty entry, keeping both vectors in
        // step by index.
        hintFormats_.push_back(t ? t->text() : std::string());
    }
    apply();
}

void HudBindings::onUpdate() {
    if (applied_ != KeyBindings::revision()) apply();
}

void HudBindings::apply() {
    applied_ = KeyBindings::revision();
    const std::vector<engine::ui::Button*> buttons =
        gameObject().getComponentsInChildren<engine::ui::Button>(true);
    for (const KeyBindings::Action& action : KeyBindings::actions()) {
        std::vector<std::string> keys;
        for (engine::Key k : KeyBindings::keys(action))
            if (k != engine::Key::Unknown) keys.emplace_back(engine::ui::keyName(k));
        std::vector<std::string> pads;
        if (!KeyBindings::padText(action).empty())
            pads.emplace_back(engine::ui::padButtonName(KeyBindings::pad(action)));
        for (std::string_view op : action.operations) {
            if (op.empty()) continue;
            for (engine::ui::Button* b : buttons) {
                if (!b->calls(op)) continue;
                // Copied for each button because setKeys takes the list by move and only resume
                // adds Enter: by default resume gets P and Enter, pause just P.
                std::vector<std::string> own = keys;
                if (op == kResume) own.emplace_back("Enter");
                b->setKeys(std::move(own));
                b->setPadButtons(pads);
            }
        }
    }
    // The tilt actions name no operation, so the loop above skips them; only their first key is
    // used.
    engine::KeyboardTilt::setKeys(firstKey("tilt_left"), firstKey("tilt_right"));
    applyHints();
}

void HudBindings::applyHints() {
    for (size_t i = 0; i < keyHints.size() && i < hintFormats_.size(); ++i) {
        auto* t = keyHints[i] ? keyHints[i]->getComponent<engine::ui::Text>() : nullptr;
        if (!t) continue;
        std::string out;
        const std::string& format = hintFormats_[i];
        for (size_t at = 0; at < format.size();) {
            // For "Press {horn} now" open is 6 and close 11, the name is the 4 characters from 7,
            // and the scan resumes at 12. Without a complete pair the rest is copied unchanged.
            const size_t open = format.find('{', at);
            const size_t close = open == std::string::npos ? open : format.find('}', open);
            if (close == std::string::npos) {
                out.append(format, at, std::string::npos);
                break;
            }
            out.append(format, at, open - at);
            const KeyBindings::Action* a =
                KeyBindings::find(std::string_view(format).substr(open + 1, close - open - 1));
            if (a)
                out += KeyBindings::keyText(*a);
            else
                out.append(format, open, close - open + 1);  // not an action: kept as written
            at = close + 1;
        }
        t->setText(std::move(out));
    }
}
