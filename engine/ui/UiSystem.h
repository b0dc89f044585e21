#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/KeyNames.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectLayout.h"

namespace engine::ui {

class Button;
class Canvas;
class Graphic;
class ModalLayer;
class Slider;

/// The UI's part of the frame. In beginFrame (step 1, after the platform fed Input) it gives
/// this frame's pointer events to widgets: a press goes to the topmost raycast-target graphic
/// (or active ModalLayer, which catches the whole screen) and the PointerTarget at or above it,
/// which keeps that pointer until it lifts. Then the shortcuts: every button whose keys or pad
/// buttons went down, topmost first, is tapped at its centre through the same hit test, so a
/// shortcut acts only on what a pointer there could reach (a covered button's key presses what
/// covers it, or nothing), and is held until those keys lift; sliders move by their keys when
/// they can be reached. One press does one thing: a shortcut that acted is spent in Input, and
/// while a ModalLayer is up every other key and pad press is spent too. A pointer press that
/// lands on the UI is consumed and never reaches the world. Before the shortcuts, keyboard and
/// gamepad focus (FocusNavigator) takes the navigation keys no reachable widget owns, and, while
/// its ring shows, Enter / pad A for the focused widget. In render (step 6) it lays out every
/// active canvas and publishes the frame's DrawList (then the focus ring and the immediate
/// labels on top); add it before the renderer. Works without a window.
class UiSystem final : public Subsystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The UiSystem of the running engine, or null.
    [[nodiscard]] static UiSystem* current();

    void beginFrame() override;
    void render() override;
    void skipRender() override;
    /// Whether render() lays out the canvases and publishes the frame's draw list (on by
    /// default). A headless run with no renderer to read it switches it off; pointer presses
    /// and shortcuts work the same either way.
    void setDrawing(bool on) { drawing_ = on; }

    /// Handles one pointer event now, as if it came from the platform (tests, the autopilot).
    void dispatch(const PointerEvent& e);
    /// Whether the pointer is on the UI: holding a widget, pressed on it this frame, or over a
    /// raycast-target graphic.
    [[nodiscard]] bool pointerOverUi(int pointerId = 0) const;
    /// Whether Input::pointerEvents()[index] of this frame was taken by the UI.
    [[nodiscard]] bool consumed(size_t eventIndex) const;
    /// The topmost raycast-target graphic's object under a screen point, or null.
    [[nodiscard]] GameObject* raycast(Vec2 screenPoint) const;

    /// Presses and releases `widget` as a person's tap would: pointer down then up at the
    /// centre of its rectangle, through the same hit test (whatever lies on top there gets it).
    /// True when the press reached `widget`'s own PointerTarget (or one above it).
    bool click(GameObject& widget);
    /// Holds `widget` down (a pedal) until pressUp. True when the press reached it.
    bool pressDown(GameObject& widget);
    /// What pressDownWhereShown did.
    enum class Shown : std::uint8_t {
        Covered,  ///< something else is topmost at the widget's centre: nothing was pressed
        Held,     ///< pressed and held, as pressDown returning true
        Missed,   ///< pressDown was made and returned false
    };
    /// pressDown for a finger that goes down only where `widget` shows: when the topmost
    /// raycast target at its centre is neither `widget` nor inside it, nothing is pressed (and
    /// no observer hears of it). One hit test serves the look and the press.
    Shown pressDownWhereShown(GameObject& widget);
    /// Lifts a hold started by pressDown; false when it was not held.
    bool pressUp(GameObject& widget);

    /// The scripted presses above, as a recording sees them.
    enum class Press : std::uint8_t { Click, Down, Up };
    using PressObserver = std::function<void(Press, GameObject&)>;
    /// Hears every click / pressDown / pressUp before it acts (a replay recorder); empty: none.
    void setPressObserver(PressObserver observer) { pressObserver_ = std::move(observer); }
    /// Makes the scripted press `press` on `widget` (a replay's playback).
    bool press(Press press, GameObject& widget);

    /// Lays out every active canvas into `out` (cleared first), immediate labels last, without
    /// publishing it. Does not consume the pending labels when `drawLabels` is false.
    void build(DrawList& out, bool drawLabels = true) const;

    /// Keyboard and gamepad focus (tests, a screen that picks its own first widget).
    [[nodiscard]] FocusNavigator& focus() { return focus_; }
    [[nodiscard]] const FocusNavigator& focus() const { return focus_; }
    /// The object of the focused widget while its ring shows and a tap there would reach it, else null.
    [[nodiscard]] GameObject* focusedObject() const;

    /// A PointerTarget is going away: drop its holds (PointerTarget's destructor calls it).
    void forget(const PointerTarget* target);

private:
    PressObserver pressObserver_;
    struct Capture {
        int pointerId;
        PointerTarget* target;
        Vec2 pressPosition;
        KeySet keys;  // a shortcut's hold: the keys and pad buttons that hold it down
    };
    /// One thing a press can land on, bottom to top: a graphic, or (graphic null) a modal
    /// layer's catch-all, which covers the whole screen inside `clip`.
    struct Hit {
        GameObject* object;
        const Graphic* graphic;
        RectLayout layout;
        std::optional<ScissorRect> clip;
    };
    /// A widget that answers keys, with its centre on screen.
    template <class W>
    struct KeyWidget {
        W* widget;
        Vec2 centre;
    };
    /// Everything that takes presses, as the frame began: kept between frames so that walking
    /// the widgets reuses its storage.
    struct Scene {
        std::vector<Hit> hits;
        std::vector<KeyWidget<Button>> shortcutButtons;
        std::vector<KeyWidget<Slider>> keySliders;
        std::vector<FocusNavigator::Candidate> focusable;  // every widget focus may land on
        const ModalLayer* topModal = nullptr;
    };

    void collect();
    /// The active canvases, lowest sort order first, into `out` (its memory reused).
    static void canvasesInOrder(std::vector<Canvas*>& out);
    /// Calls fn(object, layout, clip) on `object` and every active object below it, parents first.
    template <class Fn>
    static void visit(GameObject& object, const RectLayout& layout, std::optional<ScissorRect> clip, Fn& fn);
    [[nodiscard]] static GameObject* raycast(const Scene& scene, Vec2 p);
    /// raycast(collect(), p) without collecting: the first hit from the top down.
    [[nodiscard]] static GameObject* hitAt(Vec2 p);
    [[nodiscard]] static GameObject* hitBelow(GameObject& object, const RectLayout& layout,
                                              std::optional<ScissorRect> clip, Vec2 p);
    [[nodiscard]] static PointerTarget* handlerFor(GameObject* hit);
    [[nodiscard]] bool pressReaches(GameObject& widget, int pointerId);
    /// The same, for a press at `centre` whose hit test found `hit` (the widgets unchanged since).
    [[nodiscard]] bool pressReaches(GameObject& widget, int pointerId, Vec2 centre, GameObject* hit);
    /// A pointer going down on `hit` (what the hit test found where it lands).
    void pressOn(const PointerEvent& e, GameObject* hit, bool* consumed);
    /// Hit tests against `scene` when given (the frame's events all see the widgets as the
    /// frame began), else against the widgets as they are now.
    void dispatch(const PointerEvent& e, const Scene* scene, bool* consumed);
    void release(size_t captureIndex, Vec2 position, bool inside);
    void releaseLostHolds();
    void releaseShortcutHolds();
    [[nodiscard]] static bool anyShortcutWentDown();
    void runShortcuts(const Scene& scene);
    /// Gives focus this frame's presses: the widgets of `scene` a tap reaches now and the keys
    /// they own, then presses what focus asks for.
    void runFocus(const Scene& scene);
    /// The focusable widgets of `scene` a tap at their centre reaches, in reading order, into
    /// focusReachable_.
    void gatherReachable(const Scene& scene);
    [[nodiscard]] bool focusStillReachable() const;
    void drawFocusRing(MeshBuilder& mesh) const;
    /// Spends every key and pad press of this frame (the back key too unless `keepBack`).
    static void consumeAllPresses(bool keepBack);

    std::vector<Capture> captures_;
    std::vector<bool> consumed_;
    std::vector<int> pressedThisFrame_;                  // pointer ids whose press the UI took this frame
    std::vector<std::pair<GameObject*, int>> scripted_;  // pressDown holds: widget, pointer id
    int nextScriptedPointer_ = 1000;
    Scene scene_;
    FocusNavigator focus_;
    std::vector<FocusNavigator::Candidate> focusReachable_;
    mutable Polygon ringOuter_, ringInner_;  // the focus ring's loops, reused every frame
    DrawList building_;
    mutable std::vector<Canvas*> drawOrder_;  // build()'s canvases, kept to reuse their memory
    mutable MeshBuilder::Scratch scratch_;    // build()'s tessellation storage, likewise
    bool drawing_ = true;
};

/// Whether the pointer is on the UI now (false when no UiSystem runs). World input checks it
/// before acting on a press.
[[nodiscard]] inline bool pointerOverUi(int pointerId = 0) {
    const UiSystem* ui = UiSystem::current();
    return ui && ui->pointerOverUi(pointerId);
}

}  // namespace engine::ui
