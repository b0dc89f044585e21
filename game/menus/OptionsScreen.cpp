/*
 * Builds the whole options overlay in code, hidden until Open, and ties its widgets to saved
 * preferences. Buttons call back by registered name with a string argument. A changed option is
 * saved first, then applyOption hands it to the system concerned, and refresh rewrites the widgets
 * from what was saved. Rebinding is a small state of its own: while listenAction_ is not empty,
 * onUpdate watches for a new press, and stopListening ends the wait and gives the shortcuts back.
 */
#include "game/menus/OptionsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/WindowOptions.h"
#include "engine/render/Quality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/driving/KeyBindings.h"
#include "game/menus/FPSDisplay.h"
#include "game/menus/LanguageSwitch.h"
#include "game/menus/TextScaleSetting.h"
#include "game/menus/VolumeSettings.h"
#include "game/saved/PrefKeys.h"

using engine::GameObject;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Slider;
using engine::ui::Text;

namespace {

constexpr engine::Color kDim{0.04f, 0.06f, 0.09f, 0.85f};
constexpr engine::Color kCard{0.15f, 0.2f, 0.28f, 0.97f};
constexpr engine::Color kTab{0.18f, 0.45f, 0.71f, 1.0f};
constexpr engine::Color kTabShown{0.95f, 0.7f, 0.1f, 1.0f};
constexpr engine::Color kControl{0.23f, 0.28f, 0.34f, 1.0f};
constexpr engine::Color kYellow{1.0f, 0.82f, 0.25f, 1.0f};
constexpr engine::Color kWhite{0.96f, 0.96f, 0.98f, 1.0f};
constexpr engine::Color kInk{0.11f, 0.14f, 0.19f, 1.0f};

// Preset -1 follows the settings dialog's shadows switch, as the game did before presets.
constexpr int kShadowsOffQuality = 3;
// Both values are indices passed to Quality::set, like the presets themselves, so reordering the
// presets means changing them as well.
constexpr int kShadowsOnQuality = 4;
// Half the width is 620, so a column starting at x = -600 keeps a margin of 20 to the card's edge.
constexpr float kCardWidth = 1240.0f;
constexpr float kCardHeight = 700.0f;

// The order fixes the page indices: the page numbers in kToggles and kSliders, the listRow calls
// and the five-step loops in build all count on it.
constexpr const char* kPages[] = {"CONTROLS", "GRAPHICS", "AUDIO", "ACCESSIBILITY", "LANGUAGE"};
constexpr const char* kPageTitles[] = {"Controls", "Graphics", "Audio", "Accessibility", "Language"};
// The languages offered, each by its own name, in the order of LanguageSwitch::kLanguages.
constexpr const char* kLanguages[] = {"English", "Deutsch"};
// This catches a language added to one list only. It can't catch a different order, which would
// show the wrong name for the saved index.
static_assert(std::size(kLanguages) == LanguageSwitch::kLanguages.size());

// A 0/1 option on a page: its caption's "ON" / "OFF" follows the saved value.
struct ToggleSpec {
    // Points at the shared preference; its name() also serves as the row's id in Toggle and
    // refresh.
    const SavedInt* key;
    const char* label;
    int page;
};
// Rows appear on their page in this order. Invert tilt is not listed because build places it by
// hand under the key bindings, so Toggle and refresh treat it separately.
const ToggleSpec kToggles[] = {
    {&PrefKeys::opt_fullscreen, "Fullscreen", 1},
    {&PrefKeys::opt_vsync, "Vertical sync", 1},
    {&PrefKeys::showfps, "Frame-time readout", 1},
    {&PrefKeys::opt_reduced_motion, "Reduced camera motion", 3},
    {&PrefKeys::opt_assist_steer, "Assisted steering", 3},
    {&PrefKeys::opt_pedal_toggle, "Pedals as toggles (press GO once)", 3},
};

// A slider over a saved number; int keys hold whole steps, percents are shown as such.
struct SliderSpec {
    // Exactly one of floatKey and intKey is set. The helpers test floatKey and otherwise use
    // intKey unchecked, so a row with neither would dereference null.
    const SavedFloat* floatKey;
    const SavedInt* intKey;
    const char* label;
    int page;
    float min, max, step;
    bool percent;  // show the value × 100 (a 0..1 factor) as a percent
};
// The render and text scales are stored as whole percents already, so their percent flag stays
// false; the volumes are stored as 0..1 and need the × 100. The slider handlers in build keep
// pointers to these rows, so the table must outlive the screen.
const SliderSpec kSliders[] = {
    {&PrefKeys::opt_steer_sens_keys, nullptr, "Steering, keys", 0, 0.3f, 1.0f, 0.1f, false},
    {&PrefKeys::opt_steer_sens_wheel, nullptr, "Steering, wheel", 0, 0.5f, 2.0f, 0.1f, false},
    {nullptr, &PrefKeys::opt_render_scale, "Render scale (%)", 1, 25.0f, 100.0f, 5.0f, false},
    {&PrefKeys::opt_volume_master, nullptr, "Master volume", 2, 0.0f, 1.0f, 0.1f, true},
    {&PrefKeys::opt_volume_music, nullptr, "Music volume", 2, 0.0f, 1.0f, 0.1f, true},
    {&PrefKeys::opt_volume_effects, nullptr, "Effects volume", 2, 0.0f, 1.0f, 0.1f, true},
    {nullptr, &PrefKeys::opt_text_scale, "Text and UI scale (%)", 3, 100.0f, 200.0f, 10.0f, false},
};

// Finds a row by its preference's name, or null when there is none. Step checks for null; refresh
// doesn't, because its names were taken from this same table in build.
const SliderSpec* sliderSpec(std::string_view key) {
    for (const SliderSpec& s : kSliders)
        if ((s.floatKey ? s.floatKey->name() : s.intKey->name()) == key) return &s;
    return nullptr;
}

// Brings a stored number into the row's range: a render scale of 10 reads as 25. NaN and infinity
// take the key's fallback instead, since clamping would let NaN through.
float savedValue(const SliderSpec& s) {
    const float v = s.floatKey ? s.floatKey->value() : static_cast<float>(s.intKey->value());
    const float fallback = s.floatKey ? s.floatKey->fallback() : static_cast<float>(s.intKey->fallback());
    return std::isfinite(v) ? std::clamp(v, s.min, s.max) : fallback;
}

void save(const SliderSpec& s, float v) {
    v = std::clamp(v, s.min, s.max);
    if (s.floatKey)
        s.floatKey->set(std::round(v * 100.0f) / 100.0f);
    else
        s.intKey->set(static_cast<int>(std::lround(v)));
}

// A volume of 0.7 gives "70%" and a render scale of 75 gives "75". Other floats show one decimal
// although two are stored, so 0.83 reads "0.8".
std::string shown(const SliderSpec& s, float v) {
    char text[16];
    if (s.percent)
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(v * 100.0f)));
    else if (s.intKey)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(v)));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// Any index outside the list reads as Auto, a preset number past its end included. That matches
// applyQuality, which sends such a saved value to the shadows switch.
std::string qualityName(int preset) {
    const auto& presets = engine::Quality::presets();
    if (preset < 0 || preset >= static_cast<int>(presets.size())) return "Auto (shadows switch)";
    return presets[static_cast<size_t>(preset)].name;
}

// Puts both anchors on one point of the parent, so the size delta is the object's plain size and
// the position is an offset from that point. An existing RectTransform is reused, which lets a
// caller place an object that already has one.
engine::ui::RectTransform& place(GameObject* o, Vec2 anchor, Vec2 position, Vec2 size,
                                 Vec2 pivot = {0.5f, 0.5f}) {
    auto* r = o->getComponent<engine::ui::RectTransform>();
    if (!r) r = &o->addComponent<engine::ui::RectTransform>();
    r->setAnchors(anchor, anchor);
    r->setPivot(pivot);
    r->setAnchoredPosition(position);
    r->setSizeDelta(size);
    return *r;
}

// place first sets the pivot and zeroes the offsets; spreading the anchors to the parent's corners
// then makes a zero size delta mean exactly the parent's size.
void fill(GameObject* o) {
    auto& r = place(o, {0, 0}, {0, 0}, {0, 0});
    r.setAnchors({0, 0}, {1, 1});
}

// Positions on the card: x from its centre, y from its top (negative downward).
void onCard(GameObject* o, float x, float y, float w, float h) { place(o, {0.5f, 1.0f}, {x, y}, {w, h}); }

Text* label(const char* name, GameObject* parent, const std::string& text, float size, engine::Color color,
            Text::Alignment align = Text::Alignment::MiddleCenter) {
    GameObject* o = GameObject::create(name, parent);
    fill(o);
    auto& t = o->addComponent<Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(align);
    // The text lies over the whole button it captions, so it must let the pointer through to the
    // button.
    t.setRaycastTarget(false);
    return &t;
}

// A row's name, left-aligned from `x` (card centre) over `w`.
void rowLabel(GameObject* parent, const std::string& text, float x, float y, float w, float size = 24.0f) {
    GameObject* o = GameObject::create("Label", parent);
    // onCard wants a centre, hence the half width: x = -520 with w = 460 is centred at -290 and
    // covers -520 to -60.
    onCard(o, x + w / 2, y, w, 44);
    label("Text", o, text, size, kWhite, Text::Alignment::MiddleLeft);
}

// A button calling `operation(argument)` on the screen; its caption is returned.
Text* button(const char* name, GameObject* parent, const std::string& caption, GameObject* target,
             const char* operation, const std::string& argument, engine::Color color, float size = 22.0f,
             Button** made = nullptr) {
    // The button itself is not placed here. Callers do it afterwards with fill(holder->child(0)),
    // so the button has to be the holder's first child.
    GameObject* o = GameObject::create(name, parent);
    auto& image = o->addComponent<Image>();
    image.setColor(color);
    image.setShape(Image::Shape::Rounded);
    image.setCornerRadius(10.0f);
    auto& b = o->addComponent<Button>();
    // The operation is looked up as text, for example "OptionsScreen.ShowPage" with the argument
    // "2", so the name must match one registered in describe.
    b.setOnClick(engine::ui::OperationBinding{target, std::string("OptionsScreen.") + operation, argument});
    if (made) *made = &b;
    // The red part decides the caption's colour: kTabShown at 0.95 gets dark ink, while kTab at
    // 0.18 and kControl at 0.23 get white.
    return label("Caption", o, caption, size, color.r > 0.8f ? kInk : kWhite);
}

}  // namespace

void OptionsScreen::describe(engine::Fields<OptionsScreen>& fields) {
    fields.call("Open", &OptionsScreen::Open)
        .call("Close", &OptionsScreen::Close)
        .call("ShowPage", &OptionsScreen::ShowPage)
        .call("Rebind", &OptionsScreen::Rebind)
        .call("ResetBindings", &OptionsScreen::ResetBindings)
        .call("Toggle", &OptionsScreen::Toggle)
        .call("Step", &OptionsScreen::Step);
}

void OptionsScreen::onAwake() { build(); }

void OptionsScreen::onStart() {
    // The settings dialog sets the quality from its shadows switch when its scene starts; a
    // chosen preset still wins.
    applyQuality();
}

void OptionsScreen::applyGraphics() {
    applyQuality();
    // Only a scale that was saved is applied; otherwise the engine keeps the one it has. The
    // limits repeat those of the slider row, and a saved 75 is passed on as 0.75.
    if (PrefKeys::opt_render_scale.exists())
        engine::Quality::setRenderScale(
            static_cast<float>(std::clamp(PrefKeys::opt_render_scale.value(), 25, 100)) / 100.0f);
    // The two window switches are applied whether or not they were ever saved, and only an exact 1
    // turns them on.
    engine::WindowOptions::setFullscreen(PrefKeys::opt_fullscreen.value() == 1);
    engine::WindowOptions::setVsync(PrefKeys::opt_vsync.value() == 1);
}

// There are three outcomes. A preset inside the list is set as it is. A saved value outside it,
// such as -1, follows the shadows switch. With nothing saved the current quality is left alone.
void OptionsScreen::applyQuality() {
    const int preset = PrefKeys::opt_quality.value();
    const int count = static_cast<int>(engine::Quality::presets().size());
    if (preset >= 0 && preset < count)
        engine::Quality::set(preset);
    else if (PrefKeys::opt_quality.exists())
        engine::Quality::set(PrefKeys::shadows.get() == 1 ? kShadowsOnQuality : kShadowsOffQuality);
}

// Creates the widgets and fills the lists that the other methods walk. It appends without
// clearing, so it must run just once.
void OptionsScreen::build() {
    GameObject* self = &gameObject();
    if (!self->getComponent<engine::ui::RectTransform>()) fill(self);
    // Open and Close switch only this child. The component's own object is left alone, so the
    // screen can still be opened while nothing of it shows.
    screen_ = GameObject::create("Screen", self);
    fill(screen_);
    screen_->addComponent<Image>().setColor(kDim);
    // Full of widgets: the keys of the screen behind must not land on them.
    screen_->addComponent<engine::ui::ModalLayer>().setOwnKeysOnly(true);
    GameObject* card = GameObject::create("Card", screen_);
    place(card, {0.5f, 0.5f}, {0, 0}, {kCardWidth, kCardHeight});
    auto& cardImage = card->addComponent<Image>();
    cardImage.setColor(kCard);
    cardImage.setShape(Image::Shape::Rounded);
    cardImage.setCornerRadius(20.0f);

    GameObject* title = GameObject::create("Title", card);
    onCard(title, 0, -34, 600, 50);
    title_ = label("Text", title, "Options", 36.0f, kYellow);

    GameObject* tabs = GameObject::create("Tabs", card);
    fill(tabs);
    for (int i = 0; i < 5; ++i) {
        GameObject* holder = GameObject::create(kPages[i], tabs);
        // The centres run -480, -240, 0, 240 and 480; at 228 wide, neighbouring tabs are 12 apart.
        onCard(holder, -480.0f + 240.0f * static_cast<float>(i), -92, 228, 48);
        Button* tab = nullptr;
        // The number in front of the caption is the tab's shortcut key, which enableShortcuts sets
        // from the same index plus one.
        tabs_.push_back(button("Tab", holder, std::to_string(i + 1) + " " + kPages[i], self, "ShowPage",
                               std::to_string(i), kTab, 20.0f, &tab));
        tabButtons_.push_back(tab);
        fill(holder->child(0));
    }
    for (int i = 0; i < 5; ++i) {
        GameObject* p = GameObject::create(std::string("Page") + std::to_string(i), card);
        fill(p);
        pages_.push_back(p);
    }

    // Controls: every action's key and pad button, in two columns.
    GameObject* controls = pages_[0];
    const auto actions = KeyBindings::actions();
    // Two columns of ten give room for 20 actions; a further one would land on a row already taken
    // in the right column. The tenth row sits at y = -166 - 36 × 9 = -490, above the steering
    // sliders at -548.
    constexpr int kPerColumn = 10;
    for (int column = 0; column < 2; ++column) {
        const float left = column == 0 ? -600.0f : 20.0f;
        rowLabel(controls, "KEY", left + 300, -134, 120, 18);
        rowLabel(controls, "GAMEPAD", left + 430, -134, 150, 18);
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        const KeyBindings::Action& a = actions[i];
        const float left = i < kPerColumn ? -600.0f : 20.0f;
        const float y = -166.0f - 36.0f * static_cast<float>(i % kPerColumn);
        GameObject* row = GameObject::create(std::string(a.name), controls);
        fill(row);
        rowLabel(row, std::string(a.label), left, y, 295, 18);
        // The same id is the button's Rebind argument, the caption's entry in captions_ and the
        // value of listenAction_. That is how refresh finds the caption to show as waiting.
        const std::string keyId = std::string(a.name) + "/key";
        const std::string padId = std::string(a.name) + "/pad";
        GameObject* keyHolder = GameObject::create("Key", row);
        onCard(keyHolder, left + 360, y, 120, 32);
        captions_.emplace_back(keyId,
                               button("Button", keyHolder, "", self, "Rebind", keyId, kControl, 18.0f));
        fill(keyHolder->child(0));
        GameObject* padHolder = GameObject::create("Pad", row);
        onCard(padHolder, left + 505, y, 150, 32);
        if (a.operations[0].empty()) {  // the tilt keys: a gamepad tilts by its own sensor
            // This label is not added to captions_, so refresh leaves the word as it is.
            label("None", padHolder, "sensor", 16.0f, kWhite);
        } else {
            captions_.emplace_back(padId,
                                   button("Button", padHolder, "", self, "Rebind", padId, kControl, 16.0f));
            fill(padHolder->child(0));
        }
    }
    GameObject* invert = GameObject::create("InvertTilt", controls);
    onCard(invert, -420, -600, 360, 44);
    // With no row label beside it, this button carries its name in its caption, which refresh
    // writes out in full.
    toggles_.emplace_back(std::string(PrefKeys::opt_invert_tilt.name()),
                          button("Button", invert, "", self, "Toggle",
                                 std::string(PrefKeys::opt_invert_tilt.name()), kControl, 20.0f));
    fill(invert->child(0));
    GameObject* reset = GameObject::create("Reset", controls);
    onCard(reset, 0, -600, 320, 44);
    button("Button", reset, "RESET TO DEFAULTS", self, "ResetBindings", "", kTab, 20.0f);
    fill(reset->child(0));

    // Toggles and lists on the other pages, one row each below the page's sliders.
    int rowsOnPage[5] = {0, 0, 0, 0, 0};
    // Each call takes the next row of a page: -170, then -240, then -310. Sliders are built first,
    // so on the Graphics page the render scale is at -170, the quality preset at -240 and
    // fullscreen at -310.
    auto rowY = [&rowsOnPage](int pageIndex) {
        return -170.0f - 70.0f * static_cast<float>(rowsOnPage[pageIndex]++);
    };
    for (const SliderSpec& s : kSliders) {
        const std::string key(s.floatKey ? s.floatKey->name() : s.intKey->name());
        // The two steering sliders share one row of the Controls page, under the bindings.
        const bool steering = s.page == 0;
        const float y = steering ? -548.0f : rowY(s.page);
        const float left =
            steering ? (s.floatKey == &PrefKeys::opt_steer_sens_keys ? -600.0f : 20.0f) : -520.0f;
        const float width = steering ? 170.0f : 460.0f;
        GameObject* row = GameObject::create(key.c_str(), pages_[static_cast<size_t>(s.page)]);
        fill(row);
        rowLabel(row, s.label, left, y, width, steering ? 18.0f : 24.0f);
        // Everything right of the label is measured from here. On a normal row minusX is -520 +
        // 460 + 25 = -35, the track covers 0 to 360, the plus button is centred at 395 and the
        // value at 465. On a left steering row the value ends at x = 0, just short of the second
        // column at 20.
        const float minusX = left + width + 25;
        GameObject* minus = GameObject::create("Less", row);
        onCard(minus, minusX, y, 44, 40);
        button("Button", minus, "-", self, "Step", key + "/-", kControl, 24.0f);
        fill(minus->child(0));
        const float sliderWidth = steering ? 220.0f : 360.0f;
        GameObject* track = GameObject::create("Slider", row);
        onCard(track, minusX + 35 + sliderWidth / 2, y, sliderWidth, 22);
        auto& slider = track->addComponent<Slider>();
        slider.setRange(s.min, s.max);
        // The saved value goes in silently and before the handler is connected, so building the
        // screen writes no preference.
        slider.setValueWithoutNotify(savedValue(s));
        // Saving comes before applying because the apply step reads the preference, not the
        // slider. The captured row pointer stays valid after the loop since kSliders is static.
        connections_.push_back(slider.valueChanged.connect([this, row = &s](float v) {
            save(*row, v);
            applyOption(row->floatKey ? row->floatKey->name() : row->intKey->name());
            refresh();
        }));
        sliders_.emplace_back(key, &slider);
        GameObject* plus = GameObject::create("More", row);
        onCard(plus, minusX + 70 + sliderWidth, y, 44, 40);
        button("Button", plus, "+", self, "Step", key + "/+", kControl, 24.0f);
        fill(plus->child(0));
        GameObject* value = GameObject::create("Value", row);
        onCard(value, minusX + 140 + sliderWidth, y, 90, 40);
        sliderValues_.emplace_back(key, label("Text", value, "", 22.0f, kYellow));
    }
    // Each choice is a button that calls Toggle with the preference's name. Its caption is stored
    // in toggles_ under that name, so a new kind of choice needs a branch in both Toggle and
    // refresh.
    auto listRow = [&](int pageIndex, const SavedInt& key, const char* text) {
        const float y = rowY(pageIndex);
        GameObject* row = GameObject::create(std::string(key.name()), pages_[static_cast<size_t>(pageIndex)]);
        fill(row);
        rowLabel(row, text, -520, y, 460);
        GameObject* holder = GameObject::create("Choice", row);
        onCard(holder, 230, y, 400, 48);
        toggles_.emplace_back(std::string(key.name()), button("Button", holder, "", self, "Toggle",
                                                              std::string(key.name()), kControl, 22.0f));
        fill(holder->child(0));
        // A choice steps with Left / Right when focused, as the settings dialog's switches do.
        if (auto* choice = holder->child(0)->getComponent<engine::ui::Button>()) choice->setToggle(true);
    };
    listRow(1, PrefKeys::opt_quality, "Quality preset");
    for (const ToggleSpec& t : kToggles) listRow(t.page, *t.key, t.label);
    listRow(4, PrefKeys::opt_language, "Language");

    GameObject* statusLine = GameObject::create("Status", card);
    onCard(statusLine, -150, -660, 900, 44);
    status_ = label("Text", statusLine, "", 20.0f, kYellow, Text::Alignment::MiddleLeft);
    GameObject* back = GameObject::create("Back", card);
    onCard(back, 480, -660, 220, 48);
    button("Button", back, "BACK (Esc)", self, "Close", "", kTabShown, 22.0f, &back_);
    fill(back->child(0));
    // This must follow the creation of the tabs and the back button, because it sets keys on the
    // widgets recorded by then.
    enableShortcuts(true);

    screen_->setActive(false);
    // This picks the first page while the screen is hidden. Open doesn't choose a page, so later
    // openings show the one last viewed.
    ShowPage(0);
}

GameObject* OptionsScreen::page(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(index)]
                                                                 : nullptr;
}

bool OptionsScreen::isOpen() const { return screen_ && screen_->activeSelf(); }

const std::string& OptionsScreen::status() const {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::string none;
    return status_ ? status_->text() : none;
}

void OptionsScreen::Open() {
    if (!screen_) return;
    screen_->setActive(true);
    setStatus("");
    // Preferences may have changed while the screen was hidden, so the widgets are read again at
    // each opening.
    refresh();
    engine::Log::write("options opened");
}

void OptionsScreen::Close() {
    // A rebind still waiting is dropped first; otherwise it would outlast the hidden screen and
    // could take a later key press.
    stopListening();
    if (screen_) screen_->setActive(false);
}

void OptionsScreen::ShowPage(int index) {
    // An index without a page is logged and changes nothing, so the title lookup below stays
    // within its five entries.
    if (!page(index)) {
        engine::Log::write("options: no page " + std::to_string(index));
        return;
    }
    stopListening();
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->setActive(static_cast<int>(i) == index);
    // The page shown is told by its tab's colour and by its title.
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const bool on = static_cast<int>(i) == index;
        // The stored pointer is the caption; its parent is the button object, which carries the
        // coloured image.
        if (auto* image = tabs_[i]->gameObject().parent()->getComponent<Image>())
            image->setColor(on ? kTabShown : kTab);
        tabs_[i]->setColor(on ? kInk : kWhite);
    }
    if (title_) title_->setText(kPageTitles[index]);  // a whole text, so each language has it
}

void OptionsScreen::Rebind(std::string which) {
    const size_t slash = which.find('/');
    const KeyBindings::Action* a =
        slash == std::string::npos ? nullptr : KeyBindings::find(which.substr(0, slash));
    // The action is tested first, so a string without a slash is refused before its suffix is cut
    // out. Only "/key" and "/pad" after a known action name start a wait.
    if (!a || (which.substr(slash + 1) != "key" && which.substr(slash + 1) != "pad")) {
        engine::Log::write("options: no binding " + which);
        return;
    }
    listenAction_ = which;
    // What is held now (the Enter that pressed this button) is no new press.
    for (size_t k = 0; k < keysBefore_.size(); ++k)
        keysBefore_[k] = engine::Input::keyHeld(static_cast<engine::Key>(k));
    for (size_t b = 0; b < padsBefore_.size(); ++b)
        padsBefore_[b] = engine::Input::padHeld(static_cast<engine::PadButton>(b));
    // The next key is the binding: Esc cancels the wait instead of leaving the screen, and the
    // page keys are keys like any other.
    enableShortcuts(false);
    setStatus(which.ends_with("/key")
                  ? "Press a key for " + std::string(a->label) + " (Esc cancels)"
                  : "Press a gamepad button for " + std::string(a->label) + " (Esc cancels)");
    refresh();
}

// With no wait pending this only sets the same shortcuts again, so callers needn't check first.
void OptionsScreen::stopListening() {
    listenAction_.clear();
    enableShortcuts(true);
}

// The pad's B is cleared along with the keys, so that it too can be bound instead of closing the
// screen. The tab at index 0 answers to "1", as its caption says.
void OptionsScreen::enableShortcuts(bool on) {
    if (back_) {
        back_->setKeys(on ? std::vector<std::string>{"Escape"} : std::vector<std::string>{});
        back_->setPadButtons(on ? std::vector<std::string>{"B"} : std::vector<std::string>{});
    }
    for (size_t i = 0; i < tabButtons_.size(); ++i)
        tabButtons_[i]->setKeys(on ? std::vector<std::string>{std::to_string(i + 1)}
                                   : std::vector<std::string>{});
}

void OptionsScreen::onUpdate() {
    if (listenAction_.empty()) return;
    const bool wantPad = listenAction_.ends_with("/pad");
    const KeyBindings::Action* a =
        KeyBindings::find(std::string_view(listenAction_).substr(0, listenAction_.find('/')));
    // New presses seen by their held state: the screen's modal layer spends every press in
    // step 1, before any update could read it.
    std::optional<engine::Key> key;
    std::optional<engine::PadButton> pad;
    // Counting starts at 1, so key value 0 is never taken as a press.
    for (size_t k = 1; k < keysBefore_.size(); ++k) {
        const bool held = engine::Input::keyHeld(static_cast<engine::Key>(k));
        // A press counts only when the key was up on the previous pass. An Enter still held from
        // choosing the button is ignored; once released and pressed again, it is taken. If several
        // keys go down together, the lowest index wins.
        if (held && !keysBefore_[k] && !key) key = static_cast<engine::Key>(k);
        keysBefore_[k] = held;
    }
    for (size_t b = 0; b < padsBefore_.size(); ++b) {
        const bool held = engine::Input::padHeld(static_cast<engine::PadButton>(b));
        if (held && !padsBefore_[b] && !pad) pad = static_cast<engine::PadButton>(b);
        padsBefore_[b] = held;
    }
    if (!a || (!key && !pad)) return;
    // An empty key never equals the back key, so a pad press alone can't cancel. The back key
    // cancels a wait for a pad button as well as one for a key.
    if (key == engine::Input::kBackKey) {
        stopListening();
        setStatus("Not changed");
        refresh();
        return;
    }
    // Input from the other device is ignored and the wait goes on. These two checks also guarantee
    // that the optional read below holds a value.
    if (wantPad && !pad) return;
    if (!wantPad && !key) return;
    const KeyBindings::Outcome out =
        wantPad ? KeyBindings::bindPad(*a, *pad) : KeyBindings::bindKey(*a, *key);
    // The wait ends before refresh runs; otherwise the caption would still match listenAction_ and
    // show "..." instead of the binding.
    stopListening();
    setStatus(out.kind == KeyBindings::Outcome::Kind::Unchanged ? "Not changed" : out.message);
    engine::Log::write("options: " + (out.message.empty() ? std::string("binding unchanged") : out.message));
    refresh();
}

void OptionsScreen::ResetBindings() {
    stopListening();
    KeyBindings::resetToDefaults();
    setStatus("Every control is back to its default");
    refresh();
}

void OptionsScreen::Toggle(std::string key) {
    if (key == PrefKeys::opt_quality.name()) {
        const int count = static_cast<int>(engine::Quality::presets().size());
        const int next = PrefKeys::opt_quality.value() + 1;
        // The choice cycles through -1 as well: with three presets it goes -1, 0, 1, 2 and back to
        // -1.
        PrefKeys::opt_quality.set(next >= count ? -1 : next);
    } else if (key == PrefKeys::opt_language.name()) {
        const int count = static_cast<int>(std::size(kLanguages));
        // Clamping first keeps a stray saved index usable: with two languages a stored 7 counts as
        // 1, so the next choice is 0.
        PrefKeys::opt_language.set((std::clamp(PrefKeys::opt_language.value(), 0, count - 1) + 1) % count);
    } else {
        const SavedInt* found =
            key == PrefKeys::opt_invert_tilt.name() ? &PrefKeys::opt_invert_tilt : nullptr;
        for (const ToggleSpec& t : kToggles)
            if (t.key->name() == key) found = t.key;
        if (!found) {
            engine::Log::write("options: no setting " + key);
            return;
        }
        // Any value other than 1 counts as off, so it becomes 1.
        found->set(found->value() == 1 ? 0 : 1);
    }
    applyOption(key);
    refresh();
}

void OptionsScreen::Step(std::string which) {
    // The last slash separates the key's name from the sign that build appended, as in "/-" or
    // "/+".
    const size_t slash = which.rfind('/');
    const SliderSpec* s =
        slash == std::string::npos ? nullptr : sliderSpec(std::string_view(which).substr(0, slash));
    if (!s) {
        engine::Log::write("options: no slider " + which);
        return;
    }
    // Only "/-" steps down; any other ending steps up.
    const float step = which.ends_with("/-") ? -s->step : s->step;
    // The step starts from the saved value. The slider's handler then saves, applies and
    // refreshes, and save holds the limits: 0.95 + 0.1 on a volume is stored as 1.0.
    for (auto& [key, slider] : sliders_)
        if (key == which.substr(0, slash))
            slider->setValue(savedValue(*s) + step);  // saves through valueChanged
}

// Passes a saved option to the system that uses it. Keys without a branch, such as the steering
// sensitivities, are only saved here. Changing one graphics option applies the whole graphics
// group again.
void OptionsScreen::applyOption(std::string_view key) {
    if (key == PrefKeys::opt_quality.name() || key == PrefKeys::opt_render_scale.name() ||
        key == PrefKeys::opt_fullscreen.name() || key == PrefKeys::opt_vsync.name())
        applyGraphics();
    else if (key == PrefKeys::showfps.name())
        FPSDisplay::refreshAll();
    else if (key == PrefKeys::opt_volume_master.name() || key == PrefKeys::opt_volume_music.name() ||
             key == PrefKeys::opt_volume_effects.name())
        VolumeSettings::apply();  // heard within one audio buffer
    else if (key == PrefKeys::opt_text_scale.name())
        TextScaleSetting::apply();  // every label refits on its next draw
}

void OptionsScreen::setStatus(std::string line) {
    if (status_) status_->setText(std::move(line));
}

// Rewrites every caption, slider and value from the saved preferences and bindings, so it can
// follow any change without knowing which one it was.
void OptionsScreen::refresh() {
    for (auto& [id, caption] : captions_) {
        const KeyBindings::Action* a = KeyBindings::find(std::string_view(id).substr(0, id.find('/')));
        if (!a) continue;
        std::string text =
            id.ends_with("/key") ? KeyBindings::keyText(*a) : std::string(KeyBindings::padText(*a));
        // The binding being waited for shows "..." in place of its current key; one with no text
        // shows "-".
        if (id == listenAction_) text = "...";
        caption->setText(text.empty() ? "-" : text);
    }
    for (auto& [key, caption] : toggles_) {
        if (key == PrefKeys::opt_quality.name())
            caption->setText(qualityName(PrefKeys::opt_quality.value()));
        else if (key == PrefKeys::opt_language.name())
            caption->setText(kLanguages[std::clamp(PrefKeys::opt_language.value(), 0,
                                                   static_cast<int>(std::size(kLanguages)) - 1)]);
        else if (key == PrefKeys::opt_invert_tilt.name())
            caption->setText(PrefKeys::opt_invert_tilt.value() == 1 ? "INVERT TILT: ON" : "INVERT TILT: OFF");
        else
            for (const ToggleSpec& t : kToggles)
                if (t.key->name() == key) caption->setText(t.key->value() == 1 ? "ON" : "OFF");
    }
    for (auto& [key, slider] : sliders_) {
        const SliderSpec* s = sliderSpec(key);
        // Setting the value silently matters here: the slider's own handler calls refresh, and a
        // notification would start it again.
        slider->setValueWithoutNotify(savedValue(*s));
    }
    for (auto& [key, text] : sliderValues_)
        text->setText(shown(*sliderSpec(key), savedValue(*sliderSpec(key))));
}
