/*
 * Turns the two shared scheme flags into one scheme and switches three lists of objects to match.
 * Enabling, the schemeChosen signal and each frame's update all lead to apply(), which touches the
 * objects when the scheme differs from the one shown last. The connection lasts from enable to
 * disable.
 */
#include "game/driving/ControlSchemeView.h"

#include "engine/core/GameObject.h"
#include "game/menus/Constants.h"

namespace {

void showAll(const std::vector<engine::GameObject*>& objects, bool on) {
    for (engine::GameObject* o : objects)
        if (o) o->setActive(on);
}

}  // namespace

void ControlSchemeView::describe(engine::Fields<ControlSchemeView>& fields) {
    fields.field("buttonControls", &ControlSchemeView::buttonControls)
        .field("wheelControls", &ControlSchemeView::wheelControls)
        .field("tiltControls", &ControlSchemeView::tiltControls);
}

engine::Signal<> ControlSchemeView::schemeChosen;

void ControlSchemeView::onEnable() {
    chosen_ = schemeChosen.connect([this] { apply(); });
    // Unknown matches no real scheme, so the apply() below sets the objects even if the flags are
    // unchanged.
    shown_ = Scheme::Unknown;
    apply();
}

void ControlSchemeView::onDisable() { chosen_.disconnect(); }

void ControlSchemeView::onUpdate() { apply(); }

void ControlSchemeView::apply() {
    // Tilt wins if both flags are set.
    const Scheme now = Constants::tiltcontrol    ? Scheme::Tilt
                       : Constants::steercontrol ? Scheme::Wheel
                                                 : Scheme::Buttons;
    if (now == shown_) return;
    shown_ = now;
    // Hide first, then show: an object listed for two schemes stays shown.
    showAll(buttonControls, false);
    showAll(wheelControls, false);
    showAll(tiltControls, false);
    showAll(now == Scheme::Buttons ? buttonControls
            : now == Scheme::Wheel ? wheelControls
                                   : tiltControls,
            true);
}
