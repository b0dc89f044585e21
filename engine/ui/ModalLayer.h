#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::ui {

/// Marks its object as a modal layer (a dialog, a full-screen advert): while it is active, the
/// screen behind it takes no input. It catches every pointer press over the whole screen that
/// nothing drawn above it takes (its own widgets, or a layer on top of it), so a press, a
/// shortcut key or a gamepad button aimed at a widget behind it reaches nothing, as a tap there
/// would. After the UI has given this frame's shortcuts to the widgets that can be reached, every
/// other key and pad press of the frame is spent (Input::consumeKeyPress), so game code that
/// reads keys itself (a vehicle's reset key) never sees them while a modal layer is up, nor in the
/// frame one closes. Only the topmost modal layer's `passBackKey` counts.
class ModalLayer final : public Component {
public:
    static void describe(Fields<ModalLayer>& fields);

    /// True: an unspent back key goes on to the screen's own back handling (a dialog its screen
    /// closes or answers on back); false (default): the layer spends it like any other press.
    [[nodiscard]] bool passBackKey() const { return passBackKey_; }
    void setPassBackKey(bool on) { passBackKey_ = on; }

    /// True: while it is the topmost modal layer, the keys of the buttons it covers press
    /// nothing, not even its own widget where one lies at such a button's centre (a page full of
    /// widgets over a screen of shortcuts). False (default): a covered key taps what covers it.
    [[nodiscard]] bool ownKeysOnly() const { return ownKeysOnly_; }
    void setOwnKeysOnly(bool on) { ownKeysOnly_ = on; }

private:
    bool passBackKey_ = false;
    bool ownKeysOnly_ = false;
};

}  // namespace engine::ui
