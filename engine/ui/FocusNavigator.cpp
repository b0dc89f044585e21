/*
 * Turns a frame's key and pad presses into focus changes and at most one widget press. handle()
 * first passes on the back button, then has revalidate() settle the focus on something reachable,
 * then offers confirm and side presses to the focused widget, and last gives unowned navigation
 * presses to moveFocus(). A press is spent as soon as a stage acts on it, so the order of the
 * stages decides who gets a key. The focus, the ring and the history carry over between frames;
 * the candidates do not, so stored pointers are matched against the current ones before use.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

namespace {

size_t idx(Key k) { return static_cast<size_t>(k); }
size_t idx(PadButton b) { return static_cast<size_t>(b); }

bool owns(const KeySet& owned, Key k) { return owned.keys.test(idx(k)); }
bool owns(const KeySet& owned, PadButton b) { return owned.pads.test(idx(b)); }

// Reading order: rows of 24 px from the top, then left to right.
bool before(const FocusNavigator::Candidate& a, const FocusNavigator::Candidate& b) {
    // Negating y puts higher widgets first. The bands are fixed, not measured between widgets:
    // centres at y = 700 and y = 690 give rows -30 and -29, so they count as separate rows though
    // only 10 px apart.
    const float rowA = std::floor(-a.centre.y / 24.0f), rowB = std::floor(-b.centre.y / 24.0f);
    return rowA != rowB ? rowA < rowB : a.centre.x < b.centre.x;
}

}  // namespace

void FocusNavigator::sortReadingOrder(std::span<Candidate> widgets) {
    for (size_t i = 1; i < widgets.size(); ++i)
        for (size_t j = i; j > 0 && before(widgets[j], widgets[j - 1]); --j)
            std::swap(widgets[j], widgets[j - 1]);
}

// Compares addresses without dereferencing `t`. The result points into `reachable` itself, which
// moveFocus() relies on to recover an index.
const FocusNavigator::Candidate* FocusNavigator::find(std::span<const Candidate> reachable,
                                                      const PointerTarget* t) const {
    if (!t) return nullptr;
    for (const Candidate& c : reachable)
        if (c.target == t) return &c;
    return nullptr;
}

void FocusNavigator::remember(PointerTarget* target) {
    if (!target) return;
    auto it = std::find(history_.begin(), history_.end(), target);
    if (it == history_.end()) it = history_.end() - 1;  // the oldest makes room
    // Shifts the entries ahead of `it` back by one, overwriting `it`, so a target already listed
    // moves to the front without a duplicate: A B C becomes C A B when C is remembered.
    std::move_backward(history_.begin(), it, it + 1);
    history_[0] = target;
}

void FocusNavigator::focus(PointerTarget* target) {
    if (focused_ && focused_ != target) remember(focused_);
    focused_ = target;
    visible_ = target != nullptr;
}

void FocusNavigator::forget(const PointerTarget* target) {
    // The ring flag stays as it is, so if it was showing, it reappears on whatever revalidate()
    // picks next.
    if (focused_ == target) focused_ = nullptr;
    auto end = std::remove(history_.begin(), history_.end(), target);
    // remove() closes the gap in order but leaves old values in the tail; clearing them keeps the
    // dying pointer out of the history.
    std::fill(end, history_.end(), nullptr);
}

void FocusNavigator::clear() {
    focused_ = nullptr;
    visible_ = false;
    history_.fill(nullptr);
}

void FocusNavigator::revalidate(std::span<const Candidate> reachable) {
    if (find(reachable, focused_)) return;
    // The lost widget goes to the front of the history although the loop below will skip it as
    // unreachable. That is how focus returns: when a dialog closes, its button is skipped and the
    // widget focused before it is found next.
    remember(focused_);
    focused_ = nullptr;
    for (PointerTarget* earlier : history_)
        if (find(reachable, earlier)) {
            focused_ = earlier;
            return;
        }
    for (const Candidate& c : reachable)
        if (c.confirms) {
            focused_ = c.target;
            return;
        }
    if (!reachable.empty()) focused_ = reachable.front().target;
}

const FocusNavigator::Candidate* FocusNavigator::nearest(std::span<const Candidate> reachable,
                                                         const Candidate& from, Vec2 direction) {
    const Candidate* best = nullptr;
    float bestScore = 0.0f;
    for (const Candidate& c : reachable) {
        const Vec2 d = c.centre - from.centre;
        const float along = d.x * direction.x + d.y * direction.y;
        // This also rules out `from` itself, whose distance is 0.
        if (along <= 1.0f) continue;  // not that way (pixels)
        // Off the line counts double: the next button in the row beats a nearer one diagonally.
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Moving right, a widget 100 px straight ahead scores 100, while one 60 px ahead and 30 px
        // off the line scores 60 + 2 × 30 = 120 and loses.
        const float score = along + 2.0f * across;
        // On equal scores the earlier candidate stays, which is the first in reading order.
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigator::moveFocus(std::span<const Candidate> reachable, Move move) {
    const Candidate* from = find(reachable, focused_);
    if (!from) return;
    const Candidate* to = nullptr;
    switch (move) {
        case Move::Up:
            to = nearest(reachable, *from, {0, 1});
            break;
        case Move::Down:
            to = nearest(reachable, *from, {0, -1});
            break;
        case Move::Left:
            to = nearest(reachable, *from, {-1, 0});
            break;
        case Move::Right:
            to = nearest(reachable, *from, {1, 0});
            break;
        case Move::Next:
        case Move::Previous: {
            const auto i = static_cast<size_t>(from - reachable.data());
            const size_t n = reachable.size();
            // Both directions wrap round. Adding n before subtracting keeps the unsigned index
            // from underflowing: with 5 widgets, Previous from 0 gives (0 + 5 - 1) % 5 = 4.
            to = &reachable[move == Move::Next ? (i + 1) % n : (i + n - 1) % n];
            break;
        }
    }
    // With nothing in that direction the focus stays where it is.
    if (to && to->target != focused_) {
        remember(focused_);
        focused_ = to->target;
    }
}

FocusNavigator::Press FocusNavigator::handle(std::span<const Candidate> reachable, const KeySet& owned) {
    Press out;
    // A gamepad's B is the back key wherever no widget (the handbrake) owns it.
    if (Input::padPressed(PadButton::B) && !owns(owned, PadButton::B)) {
        Input::consumePadPress(PadButton::B);
        Input::pressBackKey();
    }
    // The back button is dealt with above this exit, so it works on a screen without widgets too.
    if (reachable.empty()) return out;  // nothing to focus: keys stay for whoever reads them
    revalidate(reachable);
    const Candidate* current = find(reachable, focused_);

    // With the ring showing, the focused widget takes confirm and side presses before any shortcut.
    if (visible_ && current) {
        KeySet keys;
        if (Input::keyPressed(Key::Enter)) keys.add(Key::Enter);
        if (Input::padPressed(PadButton::A)) keys.add(PadButton::A);
        KeySet sides;
        for (Key k : {Key::Left, Key::Right})
            if (Input::keyPressed(k)) sides.add(k);
        for (PadButton b : {PadButton::DpadLeft, PadButton::DpadRight})
            if (Input::padPressed(b)) sides.add(b);
        if (current->slider && !sides.empty()) {
            // Spent here, before the navigation loops below, so that the same press does not also
            // move the focus off the slider.
            sides.consumePresses();
            // Presses from both devices add up and opposite ones cancel: Left on keyboard and pad
            // with Right on the keyboard gives stepBy(1 - 2), one step left.
            const int left = sides.keys.test(idx(Key::Left)) + sides.pads.test(idx(PadButton::DpadLeft));
            const int right = sides.keys.test(idx(Key::Right)) + sides.pads.test(idx(PadButton::DpadRight));
            current->slider->stepBy(right - left);
        } else if (current->toggle) {
            // The side keys join the confirm keys, so the toggle's press also lasts until they
            // lift.
            keys.keys |= sides.keys;
            keys.pads |= sides.pads;
        }
        // A slider has nothing to press (a press would set it to its middle): Enter goes on to
        // the screen's own shortcut, the dialog's OK.
        if (!keys.empty() && !current->slider) {
            keys.consumePresses();
            out = {current->target, current->centre, keys};
        }
    }

    // Navigation presses nobody owns. Where a device's horizontal keys are owned (steering), its
    // vertical ones step through the widgets in reading order instead.
    const bool keysSideways = owns(owned, Key::Left) || owns(owned, Key::Right);
    const bool padSideways = owns(owned, PadButton::DpadLeft) || owns(owned, PadButton::DpadRight);
    const bool shift = Input::keyHeld(Key::LeftShift) || Input::keyHeld(Key::RightShift);
    struct KeyMove {
        Key key;
        Move move;
    };
    struct PadMove {
        PadButton button;
        Move move;
    };
    // Left and Right keep their moves in these tables even when owned; the loops below filter them
    // out key by key.
    const KeyMove keyMoves[] = {{Key::Up, keysSideways ? Move::Previous : Move::Up},
                                {Key::Down, keysSideways ? Move::Next : Move::Down},
                                {Key::Left, Move::Left},
                                {Key::Right, Move::Right},
                                {Key::Tab, shift ? Move::Previous : Move::Next}};
    const PadMove padMoves[] = {{PadButton::DpadUp, padSideways ? Move::Previous : Move::Up},
                                {PadButton::DpadDown, padSideways ? Move::Next : Move::Down},
                                {PadButton::DpadLeft, Move::Left},
                                {PadButton::DpadRight, Move::Right}};
    auto navigate = [&](Move move) {
        if (!visible_) {
            // If two navigation presses arrive in one frame, the first shows the ring and the
            // second already moves it.
            visible_ = true;  // the first press shows where the focus is
            return;
        }
        moveFocus(reachable, move);
    };
    for (const KeyMove& m : keyMoves)
        if (Input::keyPressed(m.key) && !owns(owned, m.key)) {
            Input::consumeKeyPress(m.key);
            navigate(m.move);
        }
    for (const PadMove& m : padMoves)
        if (Input::padPressed(m.button) && !owns(owned, m.button)) {
            Input::consumePadPress(m.button);
            navigate(m.move);
        }

    return out;
}

}  // namespace engine::ui
