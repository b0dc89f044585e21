// Larger text keeps every shipped screen readable: at 100% and at 200% text scale, on each screen
// with no dialog up and with each of its dialogs up, every visible label's glyphs stay on screen,
// inside their own box, and clear of every other label's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/OptionsScreen.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/TempFolder.h"

using engine::GameObject;
using engine::Vec2;
using engine::ui::Text;

namespace {

constexpr int kMainMenu = 1;
constexpr int kLevel = 5;
constexpr float kSlack = 1.0f;  // pixels: rounding of glyph edges

struct Label {
    std::string path;
    Text::Ink ink;
    Text::Ink box;
    float growth;  // drawn size over the label's own size
};

Text::Ink screenBox(const engine::ui::RectLayout& l) {
    Text::Ink b{l.toScreen.apply(l.min), l.toScreen.apply(l.min)};
    for (Vec2 c : {l.max, Vec2{l.min.x, l.max.y}, Vec2{l.max.x, l.min.y}}) {
        const Vec2 p = l.toScreen.apply(c);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

bool inside(const Text::Ink& a, const Text::Ink& outer) {
    return a.min.x >= outer.min.x - kSlack && a.min.y >= outer.min.y - kSlack &&
           a.max.x <= outer.max.x + kSlack && a.max.y <= outer.max.y + kSlack;
}

bool overlap(const Text::Ink& a, const Text::Ink& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kSlack &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kSlack;
}

class TextScaleLayout : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine::Prefs::openInMemory();
        engine::Log::setStdout(false);
        engine::Random::seed(3);
        ModeSelection::FreeMoode = false;
        PrefKeys::opt_text_scale.set(GetParam());
        PrefKeys::levelno.set(1);
        PrefKeys::vehicle.set(0);
        app::RuntimeDef def;
        def.windowed = false;
        def.contentDir = engine::SceneLoader::defaultContentDir();
        def.dataDir = data.path();
        ASSERT_TRUE(app::assembleRuntime(eng, def));
        engine::Input::setScreen({1280, 720}, 96);
    }
    void TearDown() override {
        app::disassembleRuntime();
        engine::Prefs::close();
        engine::Input::reset();
        engine::Time::setTimeScale(1.0f);
        Text::setTextScale(1.0f);
    }

    // Every label that shows under `root`, leaving out what lies under a modal layer other than `layer`.
    static void labelsUnder(GameObject& root, const GameObject* layer, std::vector<Label>& out) {
        for (Text* t : root.getComponentsInChildren<Text>(false)) {
            if (!t->isActiveAndEnabled()) continue;
            bool covered = false;
            for (const GameObject* o = &t->gameObject(); o && o != layer; o = o->parent())
                if (o->getComponent<engine::ui::ModalLayer>()) covered = true;
            if (covered) continue;
            const auto l = engine::ui::RectLayout::of(t->gameObject());
            if (!l) continue;
            if (auto ink = t->inkBounds(*l))
                out.push_back(
                    {t->gameObject().path(), *ink, screenBox(*l), t->fittedSize(*l) / t->fontSize()});
        }
    }

    // The faults of one state of a screen, one line each.
    static std::string faults(const std::vector<Label>& labels) {
        std::ostringstream out;
        const Text::Ink screen{{0, 0}, engine::Input::screenSize()};
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label& a = labels[i];
            if (!inside(a.ink, screen)) out << "  off screen: " << a.path << "\n";
            if (!inside(a.ink, a.box)) out << "  out of its box: " << a.path << "\n";
            for (size_t j = i + 1; j < labels.size(); ++j)
                if (overlap(a.ink, labels[j].ink))
                    out << "  overlap: " << a.path << " / " << labels[j].path << "\n";
        }
        return out.str();
    }

    test::TempFolder data;
    engine::Engine eng;
};

}  // namespace

TEST_P(TextScaleLayout, EveryScreenAndDialogHoldsItsLabels) {
    EXPECT_FLOAT_EQ(Text::textScale(), static_cast<float>(GetParam()) / 100.0f)
        << "the saved setting applies";
    int total = 0, grown = 0;  // labels on the bare screens, and those drawn at least 25% larger
    for (int scene = kMainMenu; scene <= kLevel; ++scene) {
        ASSERT_TRUE(eng.loadSceneNow(scene));
        eng.runFrames(3);  // the screen's scripts fill in their texts
        std::vector<GameObject*> roots;
        std::vector<engine::ui::ModalLayer*> layers;
        for (const auto& root : eng.world().roots()) {
            if (root->name() == "AdOverlay") continue;  // the advert SDK's own screens
            roots.push_back(root.get());
            for (auto* m : root->getComponentsInChildren<engine::ui::ModalLayer>(true)) layers.push_back(m);
        }
        for (auto* m : layers) m->gameObject().setActive(false);
        std::vector<Label> labels;
        for (GameObject* root : roots) labelsUnder(*root, nullptr, labels);
        EXPECT_FALSE(labels.empty()) << "scene " << scene;
        for (const Label& l : labels) {
            ++total;
            if (l.growth >= 1.25f) ++grown;
        }
        EXPECT_EQ(faults(labels), "") << "scene " << scene << " at " << GetParam() << "%";
        for (auto* m : layers) {
            GameObject& dialog = m->gameObject();
            dialog.setActive(true);
            eng.runFrames(1);  // its script shows the state it holds (ON or OFF, not both)
            labels.clear();
            labelsUnder(dialog, &dialog, labels);
            EXPECT_EQ(faults(labels), "") << dialog.path() << " at " << GetParam() << "%";
            dialog.setActive(false);
        }
    }
    std::printf("text scale %d%%: %d of %d labels drawn at least 25%% larger\n", GetParam(), grown, total);
    if (GetParam() == 100) {
        EXPECT_EQ(grown, 0);
    } else {
        EXPECT_GE(grown * 2, total) << "the larger-text setting leaves most labels as they were";
    }
}

// The Options screen is built in code, page by page: each of its five pages, from the main menu
// and from the level's pause dialog, holds its labels too.
TEST_P(TextScaleLayout, EveryOptionsPageHoldsItsLabels) {
    for (int scene : {kMainMenu, kLevel}) {
        ASSERT_TRUE(eng.loadSceneNow(scene));
        eng.runFrames(3);
        OptionsScreen* options = nullptr;
        for (const auto& root : eng.world().roots())
            if (!options) options = root->getComponentInChildren<OptionsScreen>(true);
        ASSERT_NE(options, nullptr) << "scene " << scene;
        options->Open();
        eng.runFrames(1);
        GameObject* screen = nullptr;
        for (auto* m : options->gameObject().getComponentsInChildren<engine::ui::ModalLayer>(false))
            screen = &m->gameObject();
        ASSERT_NE(screen, nullptr) << "the open screen is a modal layer";
        for (int page = 0; page < 5; ++page) {
            options->ShowPage(page);
            eng.runFrames(1);
            std::vector<Label> labels;
            labelsUnder(*screen, screen, labels);
            EXPECT_FALSE(labels.empty());
            EXPECT_EQ(faults(labels), "")
                << "scene " << scene << ", page " << page << " at " << GetParam() << "%";
        }
        options->Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Percent, TextScaleLayout, ::testing::Values(100, 200));
