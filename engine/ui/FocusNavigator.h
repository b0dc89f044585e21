#pragma once

#include <array>
#include <span>

#include "engine/core/Math.h"
#include "engine/ui/KeyNames.h"

namespace engine::ui {

class PointerTarget;
class Slider;

/// Keyboard and gamepad focus: which widget Enter / pad A presses, shown by a ring. UiSystem
/// owns one and gives it, on every frame with a key or pad press, the widgets a tap could reach
/// now (so a dialog's ModalLayer scopes focus to the dialog) and the keys those widgets own as
/// shortcuts. The rule for keys: a key that a reachable widget owns (a pedal's arrow, a dialog's
/// Enter) keeps doing what it did; a navigation key nobody owns moves the focus. Arrows and the
/// d-pad move to the nearest widget that way; Tab / Shift+Tab step through every widget in
/// reading order, and so do the vertical keys of a device whose horizontal ones are owned (a
/// gamepad steering with the d-pad still reaches every HUD button with up and down). The first
/// navigation press only shows the ring, on the widget focused last or else the screen's default
/// (the one answering Enter or pad A, else the first in reading order). Enter and pad A never
/// show the ring (a dialog's default is not pressed by a key meant for something else); while
/// it shows, they press the focused widget, and Left / Right step a focused slider or press a
/// focused toggle, ahead of any shortcut. A pointer press, or a shortcut other than the back key
/// (the player drives, or types a letter), hides the ring. A gamepad's B, where no widget owns
/// it, is the back key. Allocates nothing.
class FocusNavigator {
public:
    /// One widget that can take focus, as the frame began.
    struct Candidate {
        PointerTarget* target = nullptr;
        Slider* slider = nullptr;  ///< when the target is a slider: Left / Right step it
        Vec2 centre;               ///< screen pixels
        bool confirms = false;     ///< owns Enter or pad A as a shortcut: the screen's default
        bool toggle = false;       ///< a switch: Left / Right press it too
    };
    /// What handle() asks the UI to do: press `target` and hold it until every key in `keys` lifts.
    struct Press {
        PointerTarget* target = nullptr;
        Vec2 at;
        KeySet keys;
    };

    /// Reads this frame's unspent key and pad presses, spends the ones it acts on and says which
    /// widget to press. `reachable` is in reading order (sortReadingOrder).
    [[nodiscard]] Press handle(std::span<const Candidate> reachable, const KeySet& owned);
    /// Keeps the focus on something reachable: when the focused widget went (a dialog opened over
    /// it, it was hidden), the last focused one still reachable, else the screen's default.
    void revalidate(std::span<const Candidate> reachable);

    /// Whether the ring shows.
    [[nodiscard]] bool visible() const { return visible_; }
    /// The focused widget, or null.
    [[nodiscard]] PointerTarget* focused() const { return focused_; }
    /// Focuses `target` (null: nothing) and shows the ring (tests, a screen's own choice).
    void focus(PointerTarget* target);
    /// A pointer was pressed: the ring goes until the next navigation press.
    void hide() { visible_ = false; }
    /// A widget is going away: it is focused no more, nor remembered.
    void forget(const PointerTarget* target);
    /// Drops the focus and the memory of earlier ones (a new engine, a test).
    void clear();

    /// Sorts widgets top row first, left to right within a row (rows 24 px apart). Insertion
    /// sort: stable, in place, and a screen holds a few dozen widgets.
    static void sortReadingOrder(std::span<Candidate> widgets);

private:
    enum class Move { Up, Down, Left, Right, Next, Previous };
    void moveFocus(std::span<const Candidate> reachable, Move move);
    [[nodiscard]] const Candidate* find(std::span<const Candidate> reachable, const PointerTarget* t) const;
    [[nodiscard]] static const Candidate* nearest(std::span<const Candidate> reachable, const Candidate& from,
                                                  Vec2 direction);
    void remember(PointerTarget* target);

    PointerTarget* focused_ = nullptr;
    bool visible_ = false;
    std::array<PointerTarget*, 8> history_{};  // focused earlier, most recent first
};

}  // namespace engine::ui
