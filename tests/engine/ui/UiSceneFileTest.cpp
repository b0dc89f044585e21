/*
 * Loads a HUD from scene JSON in a temporary folder and checks that its widgets answer clicks,
 * keys and value changes, and that the loader's checker reports a font it cannot find. hud()
 * builds the JSON around a font name; HudScene writes it beside a build list, installs the loader
 * into the fixture's engine and loads scene 0. Handlers the JSON names as "Probe.X" leave a line
 * in the Probe's calls, which the test compares in order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/scene_io/TempContent.h"
#include "tests/engine/ui/UiFixture.h"

using engine::GameObject;
using uitest::Probe;

namespace {

// A HUD as a designer writes it: a pause button bound by name with a key, a label and a slider.
std::string hud(const std::string& font) {
    // The font name is spliced in between two raw strings without escaping, so it must not contain
    // a quote or a backslash.
    return R"({"objects": [
      {"name": "GameControl", "components": [{"type": "Probe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}],
       "children": [
        {"name": "PauseButton", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                               "anchoredPosition": [20, -20], "sizeDelta": [80, 80]}},
          {"type": "Image", "fields": {"shape": "Circle", "color": "#ff8000"}},
          {"type": "Button", "fields": {"target": "GameControl", "onPress": "Probe.Pressed",
                                        "onClick": "Probe.Named", "onClickArgument": "pause", "keys": ["P"]}}]},
        {"name": "Fuel", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [300, 20]}},
          {"type": "Slider", "fields": {"minValue": 0, "maxValue": 120, "value": 60, "target": "GameControl",
                                        "onValueChanged": "Probe.Count"}}]},
        {"name": "Label", "components": [
          {"type": "Text", "fields": {"text": "Level 1", "font": ")" +
           font + R"(", "fontSize": 30,
                                      "alignment": "MiddleCenter"}}]}
      ]}
    ]})";
}

struct HudScene : uitest::UiWorld {
    explicit HudScene(const std::string& font = "DejaVuSans-Bold")
        : content({{"build.json", R"({"scenes": ["Hud"]})"}, {"scenes/Hud.json", hud(font)}}) {
        engine::Log::setStdout(false);
        canvasObject->setActive(false);  // the fixture's own canvas stays out of the way
        // The load is tried only if the install succeeded. Tests must check ok before they follow
        // root(), which is null when the scene did not load.
        ok = engine::SceneLoader::install(e, content.dir()) && e.loadSceneNow(0);
    }
    GameObject* root(const std::string& name) {
        // Looks at top-level objects only; widgets below the Canvas need findChild on the result.
        for (const auto& r : e.world().roots())
            if (r->name() == name) return r.get();
        return nullptr;
    }
    test::TempContent content;
    bool ok = false;
};

}  // namespace

TEST(UiSceneFile, WidgetsWorkAsTheDesignerWroteThem) {
    HudScene scene;
    ASSERT_TRUE(scene.ok);
    GameObject* pause = scene.root("Canvas")->findChild("PauseButton");
    Probe* probe = scene.root("GameControl")->getComponent<Probe>();
    ASSERT_NE(pause, nullptr);
    scene.e.runFrames(1);

    // Upper-left corner, 20 units in, on the reference screen.
    auto corners = pause->getComponent<engine::ui::RectTransform>()->screenCorners();
    // The anchor and pivot are both the upper-left corner, (0, 720) on this screen, so an offset
    // of (20, -20) puts that corner at (20, 700).
    EXPECT_EQ(corners[1], (engine::Vec2{20, 700}));
    EXPECT_TRUE(scene.ui->click(*pause));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Pressed(PauseButton)", "Named(pause)"}));

    probe->calls.clear();
    // One frame with the key down and one with it up must give the same two calls as a pointer
    // click.
    engine::Input::setKey(engine::Key::P, true);
    scene.e.runFrames(1);
    engine::Input::setKey(engine::Key::P, false);
    scene.e.runFrames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Pressed(PauseButton)", "Named(pause)"}));

    probe->calls.clear();
    // No frame runs before the check, so the handler has to be called from within setValue; 45.6
    // arrives as 46.
    scene.root("Canvas")->findChild("Fuel")->getComponent<engine::ui::Slider>()->setValue(45.6f);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Count(46)"});
}

TEST(UiSceneFile, CheckerNamesAFontThatDoesNotExist) {
    HudScene good;
    EXPECT_TRUE(good.ok);
    const auto opened = engine::SceneLoader::open(good.content.dir());
    ASSERT_TRUE(opened) << opened.error();
    const auto& loader = opened.value();
    // With the real font the file has no faults, so the single fault expected below can only come
    // from the changed name.
    EXPECT_TRUE(loader->check(loader->scenePath(0)).empty());

    good.content.write("scenes/Hud.json", hud("NoSuchFont"));
    const std::vector<std::string> faults = loader->check(loader->scenePath(0));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("NoSuchFont"), std::string::npos) << faults[0];
}
