// Nothing reaches what is covered: shortcut keys, pad buttons and pointer presses act only on
// what a pointer at that place could reach, and one press does one thing.
#include "engine/ui/Button.h"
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
using uitest::Probe;

namespace {

using Phase = engine::PointerEvent::Phase;

// Game code that reads keys itself in its update (a vehicle's reset key, a screen's back key).
struct KeyReader final : engine::Component {
    void onUpdate() override {
        if (Input::keyPressed(Key::Enter)) seen.push_back("Enter");
        if (Input::backPressed()) seen.push_back("back");
        if (Input::padPressed(PadButton::A)) seen.push_back("padA");
    }
    std::vector<std::string> seen;
};

}  // namespace

class CoveredInput : public uitest::UiFixture {
protected:
    CoveredInput() {
        GameObject* controller = GameObject::create("controller");
        probe = &controller->addComponent<Probe>();
        reader = &controller->addComponent<KeyReader>();
    }
    Button& button(const std::string& name, Vec2 pos, std::vector<std::string> keys,
                   GameObject* parent = nullptr) {
        GameObject* o = imageWidget(name, pos, {100, 60}, parent);
        auto& b = o->addComponent<Button>();
        b.setOnClick({&probe->gameObject(), "Probe.Named", name});
        b.setKeys(std::move(keys));
        return b;
    }
    // A dialog: a card with its buttons, drawn over everything made before it.
    GameObject* dialog(bool passBack = false) {
        GameObject* d = widget("Dialog", {0, 0}, {0, 0});
        d->addComponent<ModalLayer>().setPassBackKey(passBack);
        imageWidget("Card", {400, 200}, {400, 300}, d);
        return d;
    }
    void key(Key k) {
        Input::setKey(k, true);
        e.runFrames(1);
        Input::setKey(k, false);
        e.runFrames(1);
    }
    Probe* probe = nullptr;
    KeyReader* reader = nullptr;
};

TEST_F(CoveredInput, AKeyOnACoveredButtonDoesWhatATapThereWould) {
    Button& level = button("Level7", {100, 100}, {"7"});
    Button& lock = button("Lock7", {100, 100}, {});  // the lock lies over the locked level
    (void)level;
    Input::setKey(Key::Num7, true);
    e.runFrames(3);
    EXPECT_TRUE(lock.isPressed()) << "held like a finger while the key is down";
    EXPECT_TRUE(probe->calls.empty()) << "a tap clicks on lifting";
    Input::setKey(Key::Num7, false);
    e.runFrames(1);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(Lock7)"});
    EXPECT_FALSE(lock.isPressed());

    // Covered by a plain panel that takes presses but answers none: nothing at all.
    probe->calls.clear();
    imageWidget("Panel", {50, 50}, {300, 300});
    key(Key::Num7);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(CoveredInput, AModalLayerTakesEveryPressAndKeepsOnlyItsOwnButtons) {
    button("Play", {100, 100}, {"Enter", "Escape"});
    button("Horn", {900, 600}, {"H"});
    GameObject* d = dialog();
    button("Yes", {450, 250}, {"Y"}, d);

    key(Key::Enter);  // PLAY lies behind the dialog
    key(Key::H);
    key(Key::Escape);
    Input::setPadButton(PadButton::A, true);
    e.runFrames(1);
    Input::setPadButton(PadButton::A, false);
    tap({150, 130});  // a finger on PLAY, outside the card
    EXPECT_TRUE(ui->consumed(0)) << "the press is the dialog's, not the world's";
    EXPECT_FALSE(ui->click(*GameObject::find("Canvas/Horn")));
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(reader->seen.empty()) << "no key reaches code behind a modal layer";

    key(Key::Y);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(Yes)"});

    d->setActive(false);
    probe->calls.clear();
    key(Key::Escape);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(Play)"});
    EXPECT_TRUE(reader->seen.empty()) << "a key that pressed a button is spent";
}

TEST_F(CoveredInput, TheBackKeyPassesOnlyADialogThatLetsItsScreenAnswerIt) {
    GameObject* d = dialog(true);
    button("No", {450, 250}, {"N"}, d);
    key(Key::Escape);
    key(Key::Enter);
    EXPECT_EQ(reader->seen, std::vector<std::string>{"back"});

    // An advert over that dialog decides: it spends the back key.
    reader->seen.clear();
    GameObject* advertRoot = GameObject::create("Advert");
    advertRoot->addComponent<engine::ui::Canvas>().setSortOrder(10);
    advertRoot->addComponent<ModalLayer>();
    key(Key::Escape);
    EXPECT_TRUE(reader->seen.empty());
    EXPECT_FALSE(ui->click(*GameObject::find("Canvas/Dialog/No")));
}

TEST_F(CoveredInput, NoPressSlipsThroughInTheFrameADialogCloses) {
    GameObject* d = dialog();
    Button& ok = button("Ok", {450, 250}, {}, d);
    auto closes = ok.pressed.connect([d] { d->setActive(false); });
    pointer(Phase::Down, {470, 270});
    Input::setKey(Key::Enter, true);  // the same frame, another hand
    e.runFrames(1);
    EXPECT_FALSE(d->activeSelf());
    EXPECT_TRUE(reader->seen.empty());
}

TEST_F(CoveredInput, TheTopmostButtonTakesASharedKeyOnce) {
    button("Back", {100, 100}, {"Escape"});
    GameObject* settings = dialog();
    Button& close = button("Close", {450, 250}, {"Escape", "Backspace"}, settings);
    auto closes = close.clicked.connect([settings] { settings->setActive(false); });
    key(Key::Escape);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Named(Close)"}) << "one Esc closes one thing";
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_TRUE(reader->seen.empty());
}

TEST_F(CoveredInput, SliderKeysMoveOnlyASliderThatCanBeReached) {
    GameObject* o = widget("Tilt", {100, 100}, {200, 30});
    auto& slider = o->addComponent<engine::ui::Slider>();
    slider.setRange(0, 1);
    slider.setValue(0.5f);
    const engine::FieldInfo* inc = slider.type().findField("increaseKeys");
    ASSERT_NE(inc, nullptr);
    ASSERT_TRUE(inc->set(slider, engine::Value{engine::Value::List{engine::Value{std::string("Right")}}}));
    key(Key::Right);
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    dialog();
    key(Key::Right);
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f) << "a dialog covers it";
}

// A button held down (by a finger or its key) when a dialog opens over it is covered by the time
// it is let go: the release is the dialog's, and the button does not click. Without this, EXIT
// held while SETTINGS opened left two dialogs up at once.
TEST_F(CoveredInput, AHeldButtonThatADialogCoversMeanwhileDoesNotClick) {
    button("Exit", {100, 100}, {"X"});
    pointer(Phase::Down, {150, 130});
    e.runFrames(1);
    Input::setKey(Key::X, true);  // and its key, held as well
    e.runFrames(1);
    GameObject* d = dialog();
    e.runFrames(1);
    pointer(Phase::Up, {150, 130});
    Input::setKey(Key::X, false);
    e.runFrames(2);
    EXPECT_TRUE(probe->calls.empty());

    d->setActive(false);  // with nothing over it, the same tap and key click as always
    tap({150, 130});
    e.runFrames(1);
    key(Key::X);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Named(Exit)", "Named(Exit)"}));
}
