// Keyboard and gamepad focus: navigation keys nobody owns move it among the widgets a tap could
// reach, Enter / pad A press the focused one once the ring shows, keys that widgets own keep
// their shortcuts, and a dialog scopes it.
#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ModalLayer;
using engine::ui::Slider;
using uitest::Probe;

namespace {

struct BackReader final : engine::Component {
    void onUpdate() override {
        if (Input::backPressed()) ++backs;
    }
    int backs = 0;
};

class Focus : public uitest::UiFixture {
protected:
    Focus() {
        GameObject* controller = GameObject::create("controller");
        probe = &controller->addComponent<Probe>();
        back = &controller->addComponent<BackReader>();
    }
    Button& button(const std::string& name, Vec2 pos, std::vector<std::string> keys = {},
                   GameObject* parent = nullptr, std::vector<std::string> pads = {}) {
        GameObject* o = imageWidget(name, pos, {100, 60}, parent);
        auto& b = o->addComponent<Button>();
        b.setOnClick({&probe->gameObject(), "Probe.Named", name});
        b.setKeys(std::move(keys));
        b.setPadButtons(std::move(pads));
        return b;
    }
    // A 3×2 grid, top row A B C, bottom row D E F; E answers Enter (the screen's default).
    void grid() {
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i)
            button(names[i],
                   {200.0f + 200.0f * static_cast<float>(i % 3), 400.0f - 200.0f * static_cast<float>(i / 3)},
                   i == 4 ? std::vector<std::string>{"Enter"} : std::vector<std::string>{});
    }
    void key(Key k) {
        Input::setKey(k, true);
        e.runFrames(1);
        Input::setKey(k, false);
        e.runFrames(1);
    }
    void pad(PadButton b) {
        Input::setPadButton(b, true);
        e.runFrames(1);
        Input::setPadButton(b, false);
        e.runFrames(1);
    }
    [[nodiscard]] std::string focused() const {
        GameObject* o = ui->focusedObject();
        return o ? o->name() : "";
    }

    Probe* probe = nullptr;
    BackReader* back = nullptr;
};

}  // namespace

TEST_F(Focus, ArrowsAndDpadWalkTheGridAndConfirmPressesTheFocusedWidget) {
    grid();
    e.runFrames(1);
    EXPECT_EQ(focused(), "") << "no ring before a navigation key";
    key(Key::Enter);  // the default's own shortcut, as before
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(E)"});
    EXPECT_EQ(focused(), "");

    struct Step {
        bool onPad;
        int code;
        const char* expect;
    };
    const Step steps[] = {
        {false, static_cast<int>(Key::Up), "E"},  // the first press shows the ring on the default
        {false, static_cast<int>(Key::Up), "B"},
        {false, static_cast<int>(Key::Up), "B"},  // nothing above: it stays
        {false, static_cast<int>(Key::Left), "A"},
        {true, static_cast<int>(PadButton::DpadDown), "D"},
        {true, static_cast<int>(PadButton::DpadRight), "E"},
        {false, static_cast<int>(Key::Tab), "F"},
        {false, static_cast<int>(Key::Tab), "A"},  // Tab wraps in reading order
    };
    for (const Step& s : steps) {
        if (s.onPad)
            pad(static_cast<PadButton>(s.code));
        else
            key(static_cast<Key>(s.code));
        EXPECT_EQ(focused(), s.expect);
    }
    probe->calls.clear();
    key(Key::Enter);  // with the ring up, Enter is the focused widget's, not E's shortcut
    pad(PadButton::A);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Named(A)", "Named(A)"}));

    tap({50, 50});  // a pointer press hides the ring; the focus is kept for the next key
    EXPECT_EQ(focused(), "");
    probe->calls.clear();
    key(Key::Enter);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(E)"});
    key(Key::Down);
    EXPECT_EQ(focused(), "A");
}

TEST_F(Focus, KeysThatWidgetsOwnKeepDrivingAndVerticalStepsWhereSidewaysIsTaken) {
    // A driving screen: the steering buttons own Left / Right and the d-pad's sides.
    button("Steer", {100, 100}, {"Left"}, nullptr, {"DpadLeft"});
    button("Horn", {600, 500});
    button("Door", {900, 500});
    button("Pause", {300, 600});
    e.runFrames(1);
    key(Key::Left);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(Steer)"});
    EXPECT_EQ(focused(), "") << "an owned key never shows the ring";

    pad(PadButton::DpadDown);  // shows the ring on the first in reading order
    EXPECT_EQ(focused(), "Pause");
    // Sideways is the steering's, so down and up step through every widget in reading order.
    for (const char* next : {"Horn", "Door", "Steer", "Pause"}) {
        pad(PadButton::DpadDown);
        EXPECT_EQ(focused(), next);
    }
    pad(PadButton::DpadUp);
    EXPECT_EQ(focused(), "Steer");
    probe->calls.clear();
    pad(PadButton::DpadLeft);  // still steers, and the ring goes while the player drives
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(Steer)"});
    EXPECT_EQ(focused(), "");
    pad(PadButton::DpadUp);  // back where it was
    EXPECT_EQ(focused(), "Steer");
}

TEST_F(Focus, ADialogTakesTheFocusToItsDefaultAndGivesItBackWhenItCloses) {
    button("Play", {100, 100});
    button("Settings", {300, 100});
    GameObject* d = widget("Dialog", {0, 0}, {0, 0});
    d->addComponent<ModalLayer>();
    imageWidget("Card", {400, 200}, {400, 300}, d);
    button("No", {450, 250}, {"N"}, d);
    button("Yes", {650, 250}, {"Y"}, d, {"A"});
    d->setActive(false);
    e.runFrames(1);

    key(Key::Right);
    key(Key::Right);
    ASSERT_EQ(focused(), "Settings");
    d->setActive(true);  // opened by a timer: the ring follows at once
    e.runFrames(1);
    EXPECT_EQ(focused(), "Yes") << "the dialog's default: the button answering pad A";
    key(Key::Left);
    EXPECT_EQ(focused(), "No");
    key(Key::Left);
    EXPECT_EQ(focused(), "No") << "focus never leaves the dialog for what it covers";
    key(Key::Down);
    EXPECT_EQ(focused(), "No");
    d->setActive(false);
    e.runFrames(1);
    EXPECT_EQ(focused(), "Settings");
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(Focus, SidesStepAFocusedSliderAndPressAFocusedToggle) {
    GameObject* s = widget("Slider", {100, 400}, {300, 40});
    auto& slider = s->addComponent<Slider>();
    slider.setRange(0, 1);
    slider.setValueWithoutNotify(0.5f);
    Button& sound = button("Sound", {100, 200});
    sound.setToggle(true);
    button("Close", {500, 200}, {"Escape", "Enter"});
    e.runFrames(1);

    key(Key::Up);  // shows the ring on the default, the button answering Enter
    ASSERT_EQ(focused(), "Close");
    key(Key::Up);
    ASSERT_EQ(focused(), "Slider");
    key(Key::Right);
    pad(PadButton::DpadRight);
    EXPECT_NEAR(slider.value(), 0.7f, 1e-4f);
    key(Key::Left);
    EXPECT_NEAR(slider.value(), 0.6f, 1e-4f);
    EXPECT_EQ(focused(), "Slider") << "a slider's sides are its own";
    key(Key::Enter);  // nothing to press on a slider: the screen's own Enter still answers
    EXPECT_NEAR(slider.value(), 0.6f, 1e-4f);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(Close)"});
    EXPECT_EQ(focused(), "") << "a shortcut acted: the ring goes";
    probe->calls.clear();
    key(Key::Down);
    ASSERT_EQ(focused(), "Slider");

    key(Key::Down);
    ASSERT_EQ(focused(), "Sound");
    key(Key::Right);
    pad(PadButton::DpadLeft);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Named(Sound)", "Named(Sound)"}));
    EXPECT_EQ(focused(), "Sound");
}

TEST_F(Focus, PadBIsTheBackKeyWhereNoWidgetOwnsIt) {
    button("Menu", {100, 100}, {"Escape"});
    e.runFrames(1);
    pad(PadButton::B);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(Menu)"}) << "B presses what Esc presses";

    probe->calls.clear();
    Button& brake = button("HandBrake", {600, 100}, {"Space"}, nullptr, {"B"});
    e.runFrames(1);
    pad(PadButton::B);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(HandBrake)"}) << "B is the handbrake's here";
    brake.gameObject().setActive(false);
    GameObject::destroy(GameObject::find("Canvas/Menu"));
    e.runFrames(1);
    pad(PadButton::B);
    EXPECT_EQ(back->backs, 1) << "code that answers the back key hears B";
}

TEST_F(Focus, TheRingIsDrawnRoundTheFocusedWidgetOnlyWhileItShows) {
    grid();
    e.runFrames(1);
    // Vertices 3 to 12 px left of a widget's edge, beside it: the ring's corners, and nothing else.
    auto ringAround = [&](const std::string& name) {
        const auto l = engine::ui::RectLayout::of(*GameObject::find("Canvas/" + name));
        const Vec2 lo = l->toScreen.apply(l->min), hi = l->toScreen.apply(l->max);
        engine::ui::DrawList list;
        ui->build(list);
        return std::count_if(list.vertices.begin(), list.vertices.end(), [&](const engine::ui::Vertex& v) {
            return v.x >= lo.x - 12.0f && v.x <= lo.x - 3.0f && v.y >= lo.y - 12.0f && v.y <= hi.y + 12.0f;
        });
    };
    EXPECT_EQ(ringAround("E"), 0);
    key(Key::Up);
    EXPECT_GT(ringAround("E"), 0);
    key(Key::Up);
    EXPECT_EQ(ringAround("E"), 0);
    EXPECT_GT(ringAround("B"), 0);
    tap({50, 50});
    EXPECT_EQ(ringAround("B"), 0) << "a pointer user sees no ring";
}
