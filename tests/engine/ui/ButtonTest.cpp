/*
 * Exercises buttons by feeding pointers, keys and scripted presses into the UI and reading which
 * operations were called. A button is bound to a named operation on a target object, and the probe
 * component on that target writes each call down as text, argument included. Queued input is
 * handled when a frame runs, whereas the scripted calls on the UI system act at once. Most tests
 * therefore set bindings, send input, run a frame and compare the probe's list, clearing it before
 * a second round.
 */
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiFixture.h"

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::PointerEvent;
using engine::Value;
using engine::Vec2;
using engine::ui::Button;
using uitest::Probe;

namespace {

using Phase = PointerEvent::Phase;

// Sets a button's fields the way a scene file does: by name, through the registry.
void setField(Button& b, const std::string& name, Value v) {
    // A misspelt name gives null, which has to be caught before the call below. The assertion
    // leaves only this helper, so the test itself goes on, marked as failed.
    const engine::FieldInfo* f = b.type().findField(name);
    ASSERT_NE(f, nullptr) << name;
    ASSERT_TRUE(f->set(b, v)) << name;
}

// One row of the binding table: the operation and argument as a scene file would write them, and
// the text the probe should record.
struct BindingCase {
    const char* operation;
    const char* argument;
    const char* expected;
};

}  // namespace

// Sets up one button with its target on a separate object. The button spans 100 to 180 across and
// 100 to 140 down, so taps at (120, 120) and (150, 130) hit it, while (400, 400) misses.
class ButtonTest : public uitest::UiFixture {
protected:
    ButtonTest() {
        controller = GameObject::create("controller");
        probe = &controller->addComponent<Probe>();
        buttonObject = imageWidget("PauseButton", {100, 100}, {80, 40});
        button = &buttonObject->addComponent<Button>();
        setField(*button, "target", Value{controller});
    }
    GameObject* controller = nullptr;
    Probe* probe = nullptr;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, PressCallsTheBoundOperationWithItsArgument) {
    // The argument is always text and is converted to what the operation takes: "0.8" arrives as a
    // number and is recorded as 0.80. Pressed receives the button instead, so its object's name is
    // recorded.
    const BindingCase cases[] = {
        {"Probe.Tap", "", "Tap()"},
        {"Probe.Pressed", "", "Pressed(PauseButton)"},
        {"Probe.Named", "garage", "Named(garage)"},
        {"Probe.Count", "3", "Count(3)"},
        {"Probe.Amount", "0.8", "Amount(0.80)"},
        {"Probe.Flag", "true", "Flag(true)"},
        {"Count", "-7", "Count(-7)"},  // no type: the first component that has it
    };
    for (const BindingCase& c : cases) {
        // The table shares one button and one probe, so each row must start from an empty list.
        probe->calls.clear();
        setField(*button, "onPress", Value{std::string(c.operation)});
        setField(*button, "onPressArgument", Value{std::string(c.argument)});
        tap({120, 120});
        EXPECT_EQ(probe->calls, std::vector<std::string>{c.expected}) << c.operation;
    }
}

TEST_F(ButtonTest, ReleaseAndClickFollowThePointer) {
    button->setOnPress({controller, "Probe.Named", "down"});
    button->setOnRelease({controller, "Probe.Named", "up"});
    button->setOnClick({controller, "Probe.Named", "click"});

    pointer(Phase::Down, {120, 120});
    e.runFrames(1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(engine::ui::pointerOverUi());
    EXPECT_TRUE(ui->consumed(0));
    // The finger leaves the button while still down; the button keeps hold of it and gets the
    // release even so.
    pointer(Phase::Drag, {400, 400});
    pointer(Phase::Up, {400, 400});  // let go off the button: released, not clicked
    e.runFrames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Named(down)", "Named(up)"}));
    EXPECT_FALSE(button->isPressed());

    probe->calls.clear();
    tap({150, 130});
    // The release is reported before the click that it completes.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Named(down)", "Named(up)", "Named(click)"}));
}

TEST_F(ButtonTest, PressOnTheUiNeverReachesTheWorld) {
    button->setOnClick({controller, "Probe.Tap", ""});
    pointer(Phase::Down, {120, 120});
    pointer(Phase::Down, {600, 600}, 1);  // a second finger on the open road
    // Read during the frame, as world input code does in its update.
    struct Reader final : engine::Component {
        // Runs within the frame, which shows that the UI has claimed the touch before components
        // update. Checking after the frame would not prove that.
        void onUpdate() override {
            auto* u = engine::ui::UiSystem::current();
            seen = {u->consumed(0), u->consumed(1), engine::ui::pointerOverUi(0),
                    engine::ui::pointerOverUi(1)};
        }
        std::vector<bool> seen;
    };
    auto& reader = controller->addComponent<Reader>();
    e.runFrames(1);
    // The touch on the button is claimed and the one at (600, 600) is not, so pointers are judged
    // one by one.
    EXPECT_EQ(reader.seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ButtonTest, ScriptedClickGoesThroughTheHitTest) {
    button->setOnClick({controller, "Probe.Tap", ""});
    // The result tells whether the click reached this very button; no frame has to run first.
    EXPECT_TRUE(ui->click(*buttonObject));
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Tap()"});

    // A dialog on top takes the tap, as it would from a finger.
    imageWidget("dialog", {0, 0}, {400, 400});
    probe->calls.clear();
    EXPECT_FALSE(ui->click(*buttonObject));
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(ButtonTest, PressWhereShownPressesOnlyAnUncoveredButton) {
    using Shown = engine::ui::UiSystem::Shown;
    button->setOnPress({controller, "Probe.Named", "down"});
    // Counts notices of presses of whatever kind, so that a press which calls no operation would
    // show up too.
    int heard = 0;
    ui->setPressObserver([&](engine::ui::UiSystem::Press, GameObject&) { ++heard; });
    EXPECT_EQ(ui->pressDownWhereShown(*buttonObject), Shown::Held);
    EXPECT_TRUE(button->isPressed());
    // Already held by the scripted finger: nothing new is pressed.
    EXPECT_EQ(ui->pressDownWhereShown(*buttonObject), Shown::Missed);
    EXPECT_TRUE(ui->pressUp(*buttonObject));
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(down)"});

    // Under a dialog the finger stays off: neither the button nor the dialog is pressed.
    GameObject* dialog = imageWidget("dialog", {0, 0}, {400, 400});
    // The dialog is made a button with its own binding, so a press that landed on it by mistake
    // would be recorded.
    auto& cover = dialog->addComponent<Button>();
    cover.setOnPress({controller, "Probe.Named", "dialog"});
    // Forgets the notices from the first press, which was meant to happen.
    heard = 0;
    probe->calls.clear();
    EXPECT_EQ(ui->pressDownWhereShown(*buttonObject), Shown::Covered);
    EXPECT_FALSE(cover.isPressed());
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(heard, 0);
}

TEST_F(ButtonTest, HeldPressReleasesWhenTheButtonGoesAway) {
    button->setOnPress({controller, "Probe.Named", "down"});
    button->setOnRelease({controller, "Probe.Named", "up"});
    button->setOnClick({controller, "Probe.Named", "click"});
    ASSERT_TRUE(ui->pressDown(*buttonObject));
    // Holding for several frames must still give one call: a press is reported when it starts, not
    // once per frame.
    e.runFrames(3);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(down)"});
    buttonObject->setActive(false);  // a panel closes under a held pedal
    e.runFrames(1);
    // The release arrives with the next frame, so whatever the press started is ended. There is no
    // click, since the finger was never lifted on the button.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Named(down)", "Named(up)"}));
    EXPECT_FALSE(button->isPressed());

    // Shown again, it can be held again by the same scripted finger.
    buttonObject->setActive(true);
    EXPECT_TRUE(ui->pressDown(*buttonObject));
    EXPECT_TRUE(button->isPressed());
}

TEST_F(ButtonTest, ShortcutKeysPressTheTopmostButtonWhileHeld) {
    // The names differ in case on purpose: "enter" must be found just like "Space".
    setField(*button, "keys", Value{Value::List{Value{std::string("Space")}, Value{std::string("enter")}}});
    button->setOnPress({controller, "Probe.Named", "pause-down"});
    button->setOnClick({controller, "Probe.Named", "pause"});
    // A second button with the same key, drawn on top of the first.
    GameObject* okObject = imageWidget("Ok", {500, 500}, {80, 40});
    auto& ok = okObject->addComponent<Button>();
    // Space now belongs to both buttons, and the one drawn on top should win.
    ok.setKeys({"Space"});
    ok.setOnClick({controller, "Probe.Named", "ok"});

    Input::setKey(Key::Space, true);
    e.runFrames(2);
    EXPECT_TRUE(ok.isPressed());
    EXPECT_FALSE(button->isPressed());
    Input::setKey(Key::Space, false);
    e.runFrames(1);
    // The click comes when the key is let go. No "pause-down" appears, so the lower button was
    // never pressed at all.
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(ok)"});

    okObject->setActive(false);
    probe->calls.clear();
    // Enter belongs to the first button alone and proves that its second key works as well.
    Input::setKey(Key::Enter, true);
    e.runFrames(1);
    Input::setKey(Key::Enter, false);
    e.runFrames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Named(pause-down)", "Named(pause)"}));
}

TEST_F(ButtonTest, BadBindingsAreReportedNotFatal) {
    setField(*button, "onPress", Value{std::string("Probe.NoSuchThing")});
    setField(*button, "onClick", Value{std::string("Probe.Count")});
    setField(*button, "onClickArgument", Value{std::string("three")});
    setField(*button, "keys", Value{Value::List{Value{std::string("Hyper")}}});
    // The capture has to begin before the first frame, because that is when the button starts and
    // reports its bindings.
    engine::Log::beginCapture();
    e.runFrames(1);  // start reports the problems
    tap({120, 120});
    engine::Log::endCapture();
    // One problem each for the unknown operation, for "three", which is no number, and for the
    // unknown key. The click's operation and argument together count as one.
    EXPECT_EQ(button->problems().size(), 3u);
    EXPECT_TRUE(engine::Log::hasLine(
        "Widget 'Canvas/PauseButton' cannot call Probe.NoSuchThing: Probe has no operation 'NoSuchThing'"));
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(ButtonTest, NonInteractableButtonSwallowsThePress) {
    button->setOnClick({controller, "Probe.Tap", ""});
    button->setInteractable(false);
    tap({120, 120});
    EXPECT_TRUE(probe->calls.empty());
    // The touch still counts as taken, so a disabled button does not let it through to the world
    // behind.
    EXPECT_TRUE(ui->consumed(0));
}

TEST_F(ButtonTest, RawPointerEventsFollowTheFingerOffTheWidget) {
    // Spans 800 to 1000 across and 100 to 300 down, so the later move to (1200, 600) is well
    // outside.
    GameObject* wheel = imageWidget("wheel", {800, 100}, {200, 200});
    auto& events = engine::ui::PointerEvents::on(*wheel);
    std::vector<std::string> seen;
    // The connections are kept in locals so that they last until the end of the test.
    auto c1 = events.down.connect([&](const engine::ui::PointerEventData& d) {
        seen.push_back("down " + std::to_string(int(d.position.x)));
    });
    auto c2 = events.drag.connect([&](const engine::ui::PointerEventData& d) {
        seen.push_back("drag " + std::to_string(int(d.position.x)));
    });
    auto c3 = events.up.connect([&](const engine::ui::PointerEventData& d) {
        seen.push_back(std::string("up ") + (d.inside ? "in" : "out"));
    });
    pointer(Phase::Down, {900, 200}, 2);
    pointer(Phase::Drag, {950, 200}, 2);
    e.runFrames(1);
    EXPECT_TRUE(events.held());
    pointer(Phase::Drag, {1200, 600}, 2);
    pointer(Phase::Up, {1200, 600}, 2);
    e.runFrames(1);
    // Two events sent before one frame arrive separately and in order. The drag to 1200 is still
    // delivered outside the widget, and only the inside flag of the release tells that the finger
    // had left.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 900", "drag 950", "drag 1200", "up out"}));
    EXPECT_FALSE(events.held());
}

// A headless run draws no UI: the frame builds no meshes and drops immediate labels, but
// a person's (or the autopilot's) tap still reaches the button, found by what it does.
TEST_F(ButtonTest, WithoutDrawingTapsStillReachTheButton) {
    setField(*button, "onClick", Value{std::string("Probe.Tap")});
    ui->setDrawing(false);
    EXPECT_TRUE(button->calls("Tap"));  // by the operation, with or without its type
    EXPECT_TRUE(button->calls("Probe.Tap"));
    EXPECT_FALSE(button->calls("Pressed"));
    // Would normally wait to be drawn; with drawing off the frame must discard it, or such labels
    // would pile up.
    engine::ui::Gui::label({0, 0, 100, 20}, "60 fps");
    e.runFrames(1);
    EXPECT_EQ(engine::ui::Gui::pendingCount(), 0u);
    EXPECT_TRUE(ui->click(*buttonObject));
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Tap()"});
}
