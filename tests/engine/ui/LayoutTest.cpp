#include <cmath>

#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

using engine::GameObject;
using engine::Input;
using engine::Vec2;
using engine::ui::RectTransform;

namespace {

struct ScaleCase {
    Vec2 screen;
    float match;
    float expected;
};

}  // namespace

class UiLayout : public uitest::UiFixture {};

TEST_F(UiLayout, CanvasScalesFromTheReferenceResolution) {
    const ScaleCase cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f}, {{640, 360}, 0.0f, 0.5f},
        {{1920, 720}, 0.0f, 1.5f}, {{1920, 720}, 1.0f, 1.0f},  {{1920, 720}, 0.5f, std::sqrt(1.5f)},
    };
    for (const ScaleCase& c : cases) {
        Input::setScreen(c.screen, 96);
        canvas->setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(UiLayout, AnchorsPivotAndSizePlaceTheRectangle) {
    // Pinned to the upper-right corner by its own upper-right corner, 10 units in.
    GameObject* badge = GameObject::create("badge", canvasObject);
    auto& rt = badge->addComponent<RectTransform>();
    rt.setAnchors({1, 1}, {1, 1});
    rt.setPivot({1, 1});
    rt.setAnchoredPosition({-10, -10});
    rt.setSizeDelta({100, 50});
    // Stretched over the badge less a 5-unit margin.
    GameObject* inner = GameObject::create("inner", badge);
    auto& in = inner->addComponent<RectTransform>();
    in.setAnchors({0, 0}, {1, 1});
    in.setSizeDelta({-10, -10});

    auto c = rt.screenCorners();
    EXPECT_EQ(c[0], (Vec2{1170, 660}));
    EXPECT_EQ(c[2], (Vec2{1270, 710}));
    auto ic = in.screenCorners();
    EXPECT_EQ(ic[0], (Vec2{1175, 665}));
    EXPECT_EQ(ic[2], (Vec2{1265, 705}));

    // The same layout on a screen twice as large lands in the same place, twice as large.
    Input::setScreen({2560, 1440}, 96);
    c = rt.screenCorners();
    EXPECT_EQ(c[0], (Vec2{2340, 1320}));
    EXPECT_EQ(c[2], (Vec2{2540, 1420}));
}

TEST_F(UiLayout, TransformScaleAndRotationTurnAboutThePivot) {
    GameObject* w = widget("w", {100, 100}, {100, 40});
    auto* rt = w->getComponent<RectTransform>();
    rt->setPivot({0.5f, 0.5f});
    rt->setAnchoredPosition({150, 120});  // centre stays at (150, 120)
    w->transform().setLocalScale(0.5f);
    auto c = rt->screenCorners();
    EXPECT_NEAR(c[0].x, 125, 1e-3f);
    EXPECT_NEAR(c[0].y, 110, 1e-3f);
    w->transform().setLocalScale(1.0f);
    w->transform().setLocalEulerAngles({0, 0, 90});  // counter-clockwise: lower-left goes to lower-right
    c = rt->screenCorners();
    EXPECT_NEAR(c[0].x, 170, 1e-3f);
    EXPECT_NEAR(c[0].y, 70, 1e-3f);
    EXPECT_EQ(rt->screenCenter(), (Vec2{150, 120}));
}

TEST_F(UiLayout, HitTestFindsTheTopmostRaycastTarget) {
    GameObject* back = imageWidget("back", {0, 0}, {200, 200});
    GameObject* front = imageWidget("front", {50, 50}, {50, 50});
    GameObject* label = imageWidget("label", {60, 60}, {10, 10});
    label->getComponent<engine::ui::Image>()->setRaycastTarget(false);

    EXPECT_EQ(ui->raycast({65, 65}), front);  // the label lets presses through
    EXPECT_EQ(ui->raycast({10, 10}), back);
    EXPECT_EQ(ui->raycast({300, 300}), nullptr);
    front->setActive(false);
    EXPECT_EQ(ui->raycast({65, 65}), back);
    // A scaled-down widget is hit only where it is drawn.
    back->transform().setLocalScale(0.5f);  // pivot at lower-left: now 0..100
    EXPECT_EQ(ui->raycast({150, 150}), nullptr);
    EXPECT_EQ(ui->raycast({90, 90}), back);
    // A canvas with a higher sort order lies on top, whatever the scene order.
    GameObject* overlayRoot = GameObject::create("Overlay");
    overlayRoot->addComponent<engine::ui::Canvas>().setSortOrder(5);
    GameObject* cover = imageWidget("cover", {0, 0}, {40, 40}, overlayRoot);
    canvas->setSortOrder(1);
    EXPECT_EQ(ui->raycast({20, 20}), cover);
    overlayRoot->getComponent<engine::ui::Canvas>()->setSortOrder(0);
    EXPECT_EQ(ui->raycast({20, 20}), back);
}

TEST_F(UiLayout, MaskClipsDrawingAndHitsToItsRectangle) {
    GameObject* list = imageWidget("list", {100, 100}, {200, 100});
    list->addComponent<engine::ui::RectMask>();
    GameObject* row = imageWidget("row", {0, 80}, {200, 60}, list);  // half outside the list's top
    GameObject* free = imageWidget("free", {0, 250}, {50, 50});

    EXPECT_EQ(ui->raycast({150, 190}), row);
    EXPECT_EQ(ui->raycast({150, 230}), nullptr);  // the row's hidden part is not pressable
    EXPECT_EQ(ui->raycast({20, 270}), free);

    engine::ui::DrawList drawn;
    ui->build(drawn);
    ASSERT_EQ(drawn.commands.size(), 2u);
    ASSERT_TRUE(drawn.commands[0].scissor.has_value());
    EXPECT_EQ(drawn.commands[0].scissor->x, 100);
    EXPECT_EQ(drawn.commands[0].scissor->y, 100);
    EXPECT_EQ(drawn.commands[0].scissor->width, 200);
    EXPECT_EQ(drawn.commands[0].scissor->height, 100);
    EXPECT_FALSE(drawn.commands[1].scissor.has_value());  // outside the list, not clipped
}
