// The MREC on every screen that shows it, in the shipped scenes: it has a place of its own and
// covers no control and no label a player can see there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/SdkPump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/driving/GameControl.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/GameCompleteScript.h"
#include "game/services/AdsManager.h"
#include "tests/support/CareerStart.h"

namespace {

using engine::GameObject;

// Axis-aligned rectangle in screen pixels. The overlap test relies on lo being the smaller corner
// on both axes, which is why the functions that build a Box sort their corners.
struct Box {
    engine::Vec2 lo, hi;
    [[nodiscard]] bool overlaps(const Box& o) const {
        // Boxes count as overlapping only when they reach into each other by more than half a
        // pixel on both axes. With one ending at x = 100 and the next starting at 99.6, the test
        // 99.6 < 99.5 fails, so rounding in the layout does not report a collision.
        constexpr float kSlack = 0.5f;  // pixels: touching edges do not count
        return lo.x < o.hi.x - kSlack && o.lo.x < hi.x - kSlack && lo.y < o.hi.y - kSlack &&
               o.lo.y < hi.y - kSlack;
    }
};

// Only two opposite corners are carried to the screen, then sorted with min and max in case the
// transform flips an axis. That bounds a moved or scaled rectangle, but would not bound a rotated
// one. An object without a layout gives no box.
std::optional<Box> screenBox(const GameObject& o) {
    const std::optional<engine::ui::RectLayout> l = engine::ui::RectLayout::of(o);
    if (!l) return std::nullopt;
    const engine::Vec2 a = l->toScreen.apply(l->min), b = l->toScreen.apply(l->max);
    return Box{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// Where a label's letters are drawn (its rectangle may be much wider than its text).
std::optional<Box> inkBox(const engine::ui::Text& text) {
    const std::optional<engine::ui::RectLayout> l = engine::ui::RectLayout::of(text.gameObject());
    if (!l || text.text().empty()) return std::nullopt;
    // The label is built into a private draw list, so its vertices can be measured without
    // anything being rendered. They are taken as screen positions already and do not go through
    // toScreen again.
    engine::ui::DrawList list;
    engine::ui::MeshBuilder mesh(list);
    text.populate(mesh, *l, engine::Color::white());
    // Text that produces no geometry must leave here, or the inside-out start box below would be
    // returned as if it were a measurement.
    if (list.vertices.empty()) return std::nullopt;
    // Starts inside out, with lo far above and hi far below any screen position, so the first
    // vertex sets both corners and later ones can only widen the box.
    Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const engine::ui::Vertex& v : list.vertices) {
        b.lo = {std::min(b.lo.x, v.x), std::min(b.lo.y, v.y)};
        b.hi = {std::max(b.hi.x, v.x), std::max(b.hi.y, v.y)};
    }
    return b;
}

template <class T>
T* findInScene() {
    // Roots are searched in order and the first match wins. The false argument leaves out inactive
    // objects, so a script on a hidden panel is not found.
    for (const auto& root : engine::World::current().roots())
        if (T* t = root->getComponentInChildren<T>(false)) return t;
    return nullptr;
}

// One case of the test: scene is the build index to load, and show runs once that scene is up and
// the advert has had time to load. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct Screen {
    const char* name;
    int scene;
    std::function<void()> show;  // brings up what shows the MREC there
};

// Goes through the level's opening dialogs by calling their handlers: the objective is confirmed
// first, which brings up the control choice, and then tilt is picked. The pause, complete and fail
// cases start from here so that neither dialog is left open over them.
void chooseTilt() {
    GameControl* panel = findInScene<GameControl>();
    ASSERT_NE(panel, nullptr);
    panel->objectiveok();
    panel->TiltControl();
}

const std::vector<Screen>& screens() {
    // The test parameter is an index into this list, so the Range at the end of the file has to
    // grow with it. An entry added here alone would never be run.
    static const std::vector<Screen> list = {
        {"ModeSelectionLoading", 2, [] { findInScene<ModeSelection>()->Play(); }},
        {"LevelMapLoading", 3,
         [] {
             auto* map = findInScene<LevelSelectionScript>();
             map->StartClicked(nullptr);
         }},
        {"Garage", 4, [] { AdsManager::instance()->Show_mRecBanner(); }},
        {"LevelControlChoice", 5, [] { findInScene<GameControl>()->objectiveok(); }},
        {"LevelPause", 5,
         [] {
             chooseTilt();
             findInScene<GameControl>()->PauseButtonClicked(nullptr);
         }},
        {"LevelComplete", 5,
         [] {
             chooseTilt();
             findInScene<GameCompleteScript>()->LevelComplete();
         }},
        {"LevelFail", 5,
         [] {
             chooseTilt();
             findInScene<GameCompleteScript>()->LevelFail();
         }},
    };
    return list;
}

engine::sdk::AdNetworkConfig mrecOnly() {
    engine::sdk::AdNetworkConfig c;
    // Start-up and loading take 0.1 s each, well within the 3.5 s the test waits before it shows a
    // screen.
    c.initDelaySeconds = 0.1f;
    for (engine::sdk::AdFormatConfig* f : {&c.banner, &c.mrec, &c.interstitial, &c.rewarded, &c.appOpen}) {
        f->fillRate = 0.0f;  // no full-screen advert comes up over the screen
        f->loadDelayMin = f->loadDelayMax = 0.1f;
    }
    // These two have to follow the loop, which has just set every format's fill rate to zero. The
    // banner is filled as well as the MREC, so both can be up together.
    c.mrec.fillRate = 1.0f;
    c.banner.fillRate = 1.0f;
    return c;
}

class MRecPlacement : public ::testing::TestWithParam<std::tuple<size_t, float>> {
protected:
    void SetUp() override {
        test::startCareer(1, 7);
        engine::sdk::Reachability::force(engine::sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The size stays at 1280 x 720 and only the dpi varies between cases. The bounds checked
        // in the test are these same two numbers.
        engine::Input::setScreen({1280, 720}, std::get<1>(GetParam()));
        eng.addSubsystem(std::make_unique<engine::InputFrame>());
        ui = &eng.addSubsystem(std::make_unique<engine::ui::UiSystem>());
        // Layout and raycasts are all the test needs from the UI, so nothing is drawn.
        ui->setDrawing(false);
        eng.addSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.openDevice = false}));
        eng.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        // Mediation, the pump and the overlay share this one network: what the pump moves forward
        // is what the game's scripts ask for and the overlay shows.
        engine::sdk::AdMediation::install(network);
        eng.addSubsystem(std::make_unique<engine::sdk::SdkPump>(network, nullptr));
        overlay = &engine::sdk::AdOverlay::create(network, nullptr);
        ASSERT_TRUE(engine::SceneLoader::install(eng, engine::SceneLoader::defaultContentDir()));
    }
    void TearDown() override {
        // The installed network is class-wide state that outlives the fixture, so it is taken out
        // here and the next case starts without it.
        engine::sdk::AdMediation::install(nullptr);
        engine::sdk::Reachability::setProvider(nullptr);
        engine::Input::reset();
    }

    // Every object of the scene canvases in the order they are drawn.
    std::map<const GameObject*, size_t> drawOrder() const {
        std::vector<engine::ui::Canvas*> canvases = engine::ui::Canvas::active();
        // A stable sort keeps canvases of equal sort order in the order active() lists them, so
        // the result does not vary between runs of the sort.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](auto* a, auto* b) { return a->sortOrder() < b->sortOrder(); });
        std::map<const GameObject*, size_t> order;
        // Parents are numbered before their children and siblings from first to last, so a higher
        // number means drawn later and on top. A panel gets 0, its label 1, the panel's next
        // sibling 2. An inactive object drops out with everything below it, and emplace keeps the
        // first number if a nested canvas is reached twice.
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            if (!o.activeInHierarchy()) return;
            order.emplace(&o, order.size());
            for (const auto& c : o.children()) visit(*c);
        };
        for (engine::ui::Canvas* c : canvases)
            if (&c->gameObject() != &overlay->gameObject()) visit(c->gameObject());
        return order;
    }

    // Declared before the engine and therefore destroyed after it, so the subsystems that use the
    // network are gone first.
    std::shared_ptr<engine::sdk::LocalAdNetwork> network =
        std::make_shared<engine::sdk::LocalAdNetwork>(mrecOnly());
    engine::Engine eng;
    engine::ui::UiSystem* ui = nullptr;
    engine::sdk::AdOverlay* overlay = nullptr;
};

TEST_P(MRecPlacement, CoversNoControlAndNoLabelInSight) {
    const Screen& screen = screens()[std::get<0>(GetParam())];
    ASSERT_TRUE(eng.loadSceneNow(screen.scene));
    ASSERT_NE(AdsManager::instance(), nullptr);  // as if it came along from the start-up scene
    // Advert timing runs on game time, so these seconds must pass before show().
    eng.runSeconds(3.5f);                        // the network is up and the MREC loaded
    screen.show();
    eng.runFrames(3);
    ASSERT_TRUE(overlay->mrecPanel()->activeInHierarchy()) << "the MREC is not on screen";
    const std::optional<Box> mrec = screenBox(*overlay->mrecPanel());
    ASSERT_TRUE(mrec);
    EXPECT_GE(mrec->lo.x, 0.0f);
    EXPECT_GE(mrec->lo.y, 0.0f);
    EXPECT_LE(mrec->hi.x, 1280.0f);
    EXPECT_LE(mrec->hi.y, 720.0f);
    // The background is optional. When it is up it has to stay inside the MREC, give or take half
    // a pixel.
    if (AdsManager::instance()->mRecBack && AdsManager::instance()->mRecBack->activeInHierarchy()) {
        const std::optional<Box> back = screenBox(*AdsManager::instance()->mRecBack);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->lo.x >= mrec->lo.x - 0.5f && back->hi.x <= mrec->hi.x + 0.5f &&
                    back->lo.y >= mrec->lo.y - 0.5f && back->hi.y <= mrec->hi.y + 0.5f)
            << "the MREC's background shows beside it";
    }

    // What a player sees of the screen with the advert taken away: a widget is in sight unless
    // something drawn after it lies over its middle.
    overlay->gameObject().setActive(false);
    // The MREC's box was measured while it was still up. With the overlay hidden, the raycasts
    // below meet the game's own widgets and not the advert.
    const std::map<const GameObject*, size_t> order = drawOrder();
    auto inSight = [&](const GameObject& o, engine::Vec2 at) {
        GameObject* top = ui->raycast(at);
        // A hit on the widget's own parent or child, such as a button's label, is still the same
        // widget.
        if (!top || o.isAncestorOf(*top) || top->isAncestorOf(o)) return true;
        auto a = order.find(&o), b = order.find(top);
        // The ray may land on something drawn beneath the widget. A label numbered 12 with a panel
        // numbered 5 under it is in sight, but with a dialog numbered 40 over it, it is not.
        // Objects without a number count as in sight, so they are checked rather than skipped.
        return a == order.end() || b == order.end() || b->second < a->second;
    };
    int checked = 0;
    for (const auto& [object, index] : order) {
        std::optional<Box> box;
        const char* what = nullptr;
        // The first match decides: an enabled button is measured by its whole rectangle even if it
        // also carries text, while a disabled one falls through to the slider and label tests.
        if (const auto* b = object->getComponent<engine::ui::Button>(); b && b->enabled()) {
            box = screenBox(*object);
            what = "control";
        } else if (object->getComponent<engine::ui::Slider>()) {
            box = screenBox(*object);
            what = "control";
        } else if (const auto* t = object->getComponent<engine::ui::Text>(); t && t->enabled()) {
            box = inkBox(*t);
            what = "label";
        }
        if (!box || box->hi.x - box->lo.x < 1.0f) continue;
        if (!inSight(*object, (box->lo + box->hi) * 0.5f)) continue;
        ++checked;
        EXPECT_FALSE(mrec->overlaps(*box))
            << screen.name << ": the MREC covers the " << what << " " << object->path();
    }
    // Without this a screen whose widgets were all skipped would pass with nothing compared.
    EXPECT_GT(checked, 0) << "nothing in sight to check on " << screen.name;
}

// Seven screens at three densities make 21 cases.
INSTANTIATE_TEST_SUITE_P(EveryScreen, MRecPlacement,
                         ::testing::Combine(::testing::Range<size_t>(0, 7),
                                            ::testing::Values(96.0f, 160.0f, 320.0f)),
                         [](const auto& p) {
                             // The dpi is cut to a whole number because a dot is not allowed in a
                             // test name: the garage at 160 becomes Garage_dpi160.
                             return std::string(screens()[std::get<0>(p.param)].name) + "_dpi" +
                                    std::to_string(static_cast<int>(std::get<1>(p.param)));
                         });

}  // namespace
