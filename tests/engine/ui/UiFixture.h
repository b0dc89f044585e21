/*
 * Builds a small UI world for tests: an engine, a canvas, helpers that place widgets and feed
 * pointer events, and a component that records the calls it gets. Input acts only when a frame
 * runs: tap() runs one itself, while pointer() leaves that to the caller, so several inputs can
 * share a frame. Tests then compare the recorded calls or ask the UI system directly.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

/// Records every call its operations receive as "Name(arg)".
class Probe final : public engine::Component {
public:
    // Handlers find these operations by string, as in "Probe.Named", so a renamed entry no longer
    // matches them.
    static void describe(engine::Fields<Probe>& f) {
        f.call("Tap", &Probe::Tap)
            .call("Pressed", &Probe::Pressed)
            .call("Named", &Probe::Named)
            .call("Count", &Probe::Count)
            .call("Amount", &Probe::Amount)
            .call("Flag", &Probe::Flag);
    }
    void Tap() { calls.push_back("Tap()"); }
    void Pressed(engine::GameObject* o) {
        calls.push_back("Pressed(" + (o ? o->name() : std::string("null")) + ")");
    }
    void Named(std::string s) { calls.push_back("Named(" + s + ")"); }
    void Count(int i) { calls.push_back("Count(" + std::to_string(i) + ")"); }
    // Two decimals keep float noise out of comparisons: 0.6f is recorded as "Amount(0.60)".
    void Amount(float f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(f));
        calls.push_back(std::string("Amount(") + buf + ")");
    }
    void Flag(bool b) { calls.push_back(b ? "Flag(true)" : "Flag(false)"); }

    std::vector<std::string> calls;
};

/// An engine with input, the UI system and one canvas at the reference resolution.
struct UiWorld {
    // Input and Gui hold static state that an earlier test may have left, so both are cleared
    // before anything is added.
    UiWorld() {
        engine::Input::reset();
        engine::ui::Gui::clear();
        e.addSubsystem(std::make_unique<engine::InputFrame>());
        ui = &e.addSubsystem(std::make_unique<engine::ui::UiSystem>());
        canvasObject = engine::GameObject::create("Canvas");
        canvas = &canvasObject->addComponent<engine::ui::Canvas>();
    }
    ~UiWorld() { engine::Input::reset(); }

    /// A widget pinned at the canvas's lower-left by its own lower-left corner.
    engine::GameObject* widget(const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::create(name, parent ? parent : canvasObject);
        auto& rt = o->addComponent<engine::ui::RectTransform>();
        // With both anchors on one point, the size delta is the full size and the position counts
        // from the parent's corner: a child at y 80 in a parent at y 100 starts at 180.
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setAnchoredPosition(pos);
        rt.setSizeDelta(size);
        return o;
    }
    engine::GameObject* imageWidget(const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                                    engine::GameObject* parent = nullptr) {
        engine::GameObject* o = widget(name, pos, size, parent);
        o->addComponent<engine::ui::Image>();
        return o;
    }

    void pointer(engine::PointerEvent::Phase phase, engine::Vec2 at, int id = 0) {
        engine::Input::addPointerEvent({phase, id, at});
    }
    // Press and release arrive in the same frame, so a click has been handled on return.
    void tap(engine::Vec2 at) {
        pointer(engine::PointerEvent::Phase::Down, at);
        pointer(engine::PointerEvent::Phase::Up, at);
        e.runFrames(1);
    }

    engine::Engine e;
    // Not owned: the engine holds the subsystem.
    engine::ui::UiSystem* ui = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};

// As a base class, the world is complete before a derived fixture's constructor body runs, which
// may therefore create objects at once.
struct UiFixture : ::testing::Test, UiWorld {};

}  // namespace uitest
