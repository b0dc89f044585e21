// The UI's cost per frame on a HUD-sized canvas: input dispatch with hit testing, and building
// the draw list (layout, shapes, text). Numbers go in the closing notes of UI changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

GameObject* widget(GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::create("w", parent);
    auto& rt = o->addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setAnchoredPosition(pos);
    rt.setSizeDelta(size);
    return o;
}

// A level HUD: `buttons` buttons, each a rounded image with a label, plus gauges, a ring wheel,
// a slider and a few lines of text.
struct Hud {
    explicit Hud(int buttons) {
        Input::reset();
        e.addSubsystem(std::make_unique<InputFrame>());
        ui = &e.addSubsystem(std::make_unique<UiSystem>());
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        for (int i = 0; i < buttons; ++i) {
            GameObject* b = widget(
                canvas,
                {60.0f + static_cast<float>(i % 10) * 120.0f, 80.0f + static_cast<float>(i / 10) * 90.0f},
                {100, 60});
            auto& img = b->addComponent<Image>();
            img.setShape(Image::Shape::Rounded);
            b->addComponent<Button>().setKeys({"Space"});
            widget(b, {50, 30}, {100, 60})->addComponent<Text>().setText("Button " + std::to_string(i));
        }
        auto& wheel = widget(canvas, {200, 200}, {300, 300})->addComponent<Image>();
        wheel.setShape(Image::Shape::Ring);
        auto& gauge = widget(canvas, {640, 110}, {160, 160})->addComponent<Image>();
        gauge.setShape(Image::Shape::Ring);
        gauge.setFillMethod(Image::FillMethod::Radial);
        gauge.setFillAmount(0.62f);
        widget(canvas, {640, 620}, {420, 22})->addComponent<Slider>().setValue(0.4f);
        auto& text = widget(canvas, {640, 400}, {520, 120})->addComponent<Text>();
        text.setText("Drive to the bus stop and pick up the waiting passengers before the fuel runs out.");
        e.runFrames(1);
    }
    Engine e;
    UiSystem* ui = nullptr;
};

void BM_UiBuildDrawList(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        hud.ui->build(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_UiBuildDrawList)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_UiDispatchPointer(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hud.ui->dispatch({PointerEvent::Phase::Down, 3, {700, 300}});
        hud.ui->dispatch({PointerEvent::Phase::Up, 3, {700, 300}});
    }
}
BENCHMARK(BM_UiDispatchPointer)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// A whole frame in which the shortcut key goes down (every button carries it): the widgets are
// walked, the topmost button is tapped through the hit test and the press is spent; the next
// frame lets it go. Against a frame with no input, which walks no widget at all.
void BM_UiShortcutFrames(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    hud.ui->setDrawing(false);  // input only: the draw list has its own benchmark
    bool down = false;
    for (auto _ : state) {
        down = !down;
        Input::setKey(Key::Space, down);
        hud.e.runFrames(1);
    }
}
BENCHMARK(BM_UiShortcutFrames)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_UiIdleFrame(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    hud.ui->setDrawing(false);
    for (auto _ : state) hud.e.runFrames(1);
}
BENCHMARK(BM_UiIdleFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
