// Recording at the input boundary and playing back: the file's round trip, damage found where it
// is, and a small scene recorded and replayed to the same state, or to a divergence at the frame
// of a changed input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/platform/Window.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayReader.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayWriter.h"
#include "engine/sdk/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::InputSample;
using engine::ReplayFrame;

// Neighbouring frames cover three situations for the writer: frame 1 alters a few fields of frame
// 0, frame 2 equals frame 1 in every field, and frame 3 touches nearly everything at once. The
// tests compare by index, so the order matters.
std::vector<ReplayFrame> sampleFrames() {
    std::vector<ReplayFrame> frames(4);
    // A key that went down and up within one frame, a touch, a pad and its stick.
    frames[0].input.keys[static_cast<size_t>(engine::Key::Space)] =
        InputSample::kPressed | InputSample::kReleased;
    frames[0].input.pad[static_cast<size_t>(engine::PadButton::A)] =
        InputSample::kHeld | InputSample::kPressed;
    frames[0].input.padConnected = true;
    frames[0].input.axes[0] = -0.25f;
    frames[0].pointerEvents = {{engine::PointerEvent::Phase::Down, 3, {10.5f, 20.0f}},
                               {engine::PointerEvent::Phase::Drag, 3, {11.0f, 21.0f}}};
    frames[0].digestHash = 7;
    // Frames 1 and 2 change nothing but the held button stays held.
    frames[1].input = frames[0].input;
    // Only `input` was copied, so frame 1 has no pointer events. The press and release marks
    // belong to a single frame and have to be taken off by hand: Space goes to 0, while pad A
    // loses kPressed and keeps kHeld.
    frames[1].input.keys[static_cast<size_t>(engine::Key::Space)] = 0;
    frames[1].input.pad[static_cast<size_t>(engine::PadButton::A)] = InputSample::kHeld;
    frames[1].digestHash = 7;
    frames[2] = frames[1];
    // Presses, answers, focus, tilt, a new screen and the full digest.
    frames[3].input = frames[1].input;
    frames[3].input.accelerometer = {0.5f, -0.9f, 0.1f};
    frames[3].input.screen = {800, 600};
    frames[3].input.dpi = 144;
    frames[3].focus = {false, true};
    // One flat list serves all the presses of a frame. The lengths below, 3 and 1, add up to its
    // four entries: 0, 2, 1 for the first press and 4 for the second.
    frames[3].pathData = {0, 2, 1, 4};
    frames[3].presses = {{0, 0, 3}, {2, 3, 1}};
    // Negative and far beyond 32 bits, so the round trip fails if the value is narrowed or loses
    // its sign.
    frames[3].answers = {{engine::ReplayAnswer::Kind::WallClock, -123456789012345},
                         {engine::ReplayAnswer::Kind::Reachability, 2}};
    frames[3].digestHash = 0xdeadbeef;
    frames[3].digest = {{"bus.x", 1.25}, {"cash", -3.0}};
    return frames;
}

engine::ReplayHeader sampleHeader() {
    engine::ReplayHeader h;
    h.build = "1.0+abc";
    // The top bit is set, so the hash must travel as a full unsigned 64-bit number.
    h.contentHash = 0xfedcba9876543210ull;
    h.randomState = 42;
    h.startScene = 5;
    h.width = 640;
    h.height = 360;
    h.setup = {{"freeRide", "1"}};
    // One entry of each type, with the field the type does not use left at zero: -5 is read back
    // through intValue, 1.5 through floatValue.
    h.saveData = {{"cash", engine::PrefType::Int, -5, 0.0f}, {"tiltsens", engine::PrefType::Float, 0, 1.5f}};
    return h;
}

// Floats are compared exactly, since a replay has to feed the very same bits. The ASSERTs on the
// sizes guard the loops, which index `b` by the size of `a`; a failed one leaves only this
// function, and the caller goes on to the next frame.
void expectSame(const ReplayFrame& a, const ReplayFrame& b, long long index) {
    SCOPED_TRACE("frame " + std::to_string(index));
    EXPECT_TRUE(a.input == b.input);
    ASSERT_EQ(a.pointerEvents.size(), b.pointerEvents.size());
    for (size_t i = 0; i < a.pointerEvents.size(); ++i) {
        EXPECT_EQ(a.pointerEvents[i].phase, b.pointerEvents[i].phase);
        EXPECT_EQ(a.pointerEvents[i].pointerId, b.pointerEvents[i].pointerId);
        EXPECT_EQ(a.pointerEvents[i].position, b.pointerEvents[i].position);
    }
    EXPECT_EQ(a.focus, b.focus);
    EXPECT_EQ(a.pathData, b.pathData);
    ASSERT_EQ(a.presses.size(), b.presses.size());
    for (size_t i = 0; i < a.presses.size(); ++i) {
        EXPECT_EQ(a.presses[i].kind, b.presses[i].kind);
        EXPECT_EQ(a.presses[i].pathLength, b.presses[i].pathLength);
    }
    ASSERT_EQ(a.answers.size(), b.answers.size());
    for (size_t i = 0; i < a.answers.size(); ++i) {
        EXPECT_EQ(a.answers[i].kind, b.answers[i].kind);
        EXPECT_EQ(a.answers[i].value, b.answers[i].value);
    }
    EXPECT_EQ(a.digestHash, b.digestHash);
    EXPECT_EQ(a.digest, b.digest);
}

TEST(ReplayFile, EveryFrameComesBackAsItWasWritten) {
    engine::ReplayWriter w(sampleHeader());
    const std::vector<ReplayFrame> frames = sampleFrames();
    for (const ReplayFrame& f : frames) w.append(f);
    std::string error;
    std::optional<engine::ReplayReader> r = engine::ReplayReader::parse(w.bytes(), error);
    ASSERT_TRUE(r) << error;
    const engine::ReplayHeader& h = r->header();
    EXPECT_EQ(h.build, "1.0+abc");
    EXPECT_EQ(h.contentHash, 0xfedcba9876543210ull);
    EXPECT_EQ(h.randomState, 42u);
    EXPECT_EQ(h.startScene, 5);
    EXPECT_EQ(h.width, 640);
    EXPECT_EQ(h.setup, sampleHeader().setup);
    ASSERT_EQ(h.saveData.size(), 2u);
    EXPECT_EQ(h.saveData[0].intValue, -5);
    EXPECT_EQ(h.saveData[1].floatValue, 1.5f);
    // One object receives every frame, so leftovers show up as well: frame 0's two pointer events
    // must be gone when frame 1 is read into it.
    ReplayFrame got;
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(r->next(got)) << r->error();
        expectSame(got, frames[i], static_cast<long long>(i));
    }
    // next() returns false at the end and on damage alike; ended() and an empty error tell that
    // this was the end.
    EXPECT_FALSE(r->next(got));
    EXPECT_TRUE(r->ended());
    EXPECT_EQ(r->error(), "");
}

TEST(ReplayFile, ACutOrForeignFileIsFoundWhereItBreaks) {
    engine::ReplayWriter w(sampleHeader());
    for (const ReplayFrame& f : sampleFrames()) w.append(f);
    const std::vector<std::uint8_t> whole = w.bytes();
    std::string error;
    EXPECT_FALSE(engine::ReplayReader::parse({'h', 'i'}, error));
    EXPECT_EQ(error, "not a citybus replay");
    // Every shorter file is refused, at its header or at a frame, and never read past its end.
    for (size_t n = 0; n < whole.size(); ++n) {
        // The first n bytes, from the empty file at n = 0 up to one byte short of the whole. The
        // complete file is left out because it would read without an error.
        std::optional<engine::ReplayReader> r =
            engine::ReplayReader::parse(std::vector<std::uint8_t>(whole.begin(), whole.begin() + n), error);
        if (!r) continue;
        ReplayFrame f;
        // Whole frames before the cut may still be read. A cut that falls exactly between two
        // frames must be reported too, so running out of bytes is not enough to count as the end
        // of a recording.
        while (r->next(f)) {}
        EXPECT_NE(r->error().find("the replay is damaged at frame"), std::string::npos) << n;
    }
}

TEST(ReplayFile, ABoundedRecordingKeepsItsStartAndSaysItWasCut) {
    ReplayFrame f;
    f.input.accelerometer = {0.1f, -1, 0};
    engine::ReplayWriter w(engine::ReplayHeader{}, 2000);
    for (int i = 0; i < 1000; ++i) {
        // The value doubles as the frame's number: when reading back, the nth frame must hold n,
        // so a skipped or reordered frame would be noticed.
        f.input.accelerometer.x = static_cast<float>(i);  // a change every frame
        w.append(f);
    }
    EXPECT_TRUE(w.truncated());
    EXPECT_LE(w.bytes().size(), 2000u);
    std::string error;
    std::optional<engine::ReplayReader> r = engine::ReplayReader::parse(w.bytes(), error);
    ASSERT_TRUE(r);
    ReplayFrame got;
    long long n = 0;
    while (r->next(got)) EXPECT_EQ(got.input.accelerometer.x, static_cast<float>(n++));
    // frames() counts the frames that were kept, not the 1000 appended. The empty error below
    // shows that a recording stopped by its limit is still a properly ended file, unlike one with
    // bytes cut off.
    EXPECT_EQ(n, w.frames());
    EXPECT_EQ(r->error(), "");
}

// ---------------------------------------------------------------- a scene recorded and replayed

// Drives a point from what the frame consumed: tilt moves it, the space key and a touch move
// it, the button's clicks and the focus count, and the wall clock's answer is summed in.
struct RoverState {
    // Kept apart from the component so that a plain copy can outlive the engine: `r.end =
    // *Rover::live` copies just this part.
    double x = 0, y = 0, clock = 0;
    int clicks = 0, blurs = 0;
    // Exact equality, doubles included: the replay must repeat the same arithmetic on the same
    // values, not merely come close.
    bool operator==(const RoverState&) const = default;
};

class Rover final : public engine::Component, public RoverState {
public:
    // The Rover of the running scene, null before it wakes and after it is destroyed. It is the
    // way the digest and the tests reach the component, and it has room for one, so runs must not
    // overlap.
    static Rover* live;

private:
    void onAwake() override { live = this; }
    void onDestroy() override { live = nullptr; }
    void onUpdate() override {
        x += engine::Input::accelerometer().x * engine::Time::deltaTime();
        if (engine::Input::keyPressed(engine::Key::Space)) y += 1;
        // Each event adds its x in thousandths: a touch going down at 300 and up at 310 adds 0.3 +
        // 0.31 = 0.61.
        for (const engine::PointerEvent& e : engine::Input::pointerEvents()) y += e.position.x * 0.001;
        // The remainder keeps each frame's share below 1000 while still depending on the moment of
        // asking, so a replay that read the real time would end with another sum.
        clock += static_cast<double>(engine::sdk::WallClock::now().time_since_epoch().count() % 1000);
    }
    void onApplicationFocus(bool focused) override { blurs += focused ? 0 : 1; }
};
Rover* Rover::live = nullptr;

class RoverDigest final : public engine::StateDigest {
public:
    [[nodiscard]] std::span<const std::string_view> names() const override { return kNames; }
    void sample(std::span<double> v) const override {
        const Rover* r = Rover::live;
        // The same order as kNames, which is what pairs a value with its name in a divergence
        // line. Without a live Rover all values are zero. `v` may ask for at most these five.
        const double all[] = {r ? r->x : 0, r ? r->y : 0, r ? r->clock : 0, r ? double(r->clicks) : 0,
                              r ? double(r->blurs) : 0};
        for (size_t i = 0; i < v.size(); ++i) v[i] = all[i];
    }

private:
    static constexpr std::string_view kNames[] = {"x", "y", "clock", "clicks", "blurs"};
};

class RoverScene final : public engine::SceneSource {
public:
    [[nodiscard]] int sceneCount() const override { return 1; }
    [[nodiscard]] std::string sceneName(int) const override { return "rover"; }
    std::function<void()> prepare(int) override {
        // The scene is built when the returned function runs, not in prepare().
        return [] {
            engine::GameObject* rover = engine::GameObject::create("Rover");
            auto& r = rover->addComponent<Rover>();
            engine::GameObject* canvas = engine::GameObject::create("Canvas");
            canvas->addComponent<engine::ui::Canvas>();
            engine::GameObject* b = engine::GameObject::create("Button", canvas);
            auto& rt = b->addComponent<engine::ui::RectTransform>();
            rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt.setSizeDelta({100, 50});
            b->addComponent<engine::ui::Image>();
            auto& button = b->addComponent<engine::ui::Button>();
            static engine::Connection clicked;
            // The handler keeps a reference to this scene's Rover, so it may be called only while
            // that Rover lives. The connection is static and therefore outlasts this function; the
            // next scene built assigns over it.
            clicked = button.clicked.connect([&r] { ++r.clicks; });
        };
    }
};

// One engine with the rover scene, set up in the order the recording depends on: the window if
// there is one, then the recorder or player, then InputFrame and the UI, and the scene last.
// `window` and `ui` point to subsystems the engine owns.
struct RoverRun {
    engine::Engine e;
    engine::Window* window = nullptr;
    engine::ui::UiSystem* ui = nullptr;
    RoverDigest digest;

    // `window`: the platform feeds Input first, as in the game's window.
    explicit RoverRun(const std::function<void(engine::Engine&, const engine::StateDigest&)>& boundary,
                      std::unique_ptr<engine::Window> platform = nullptr) {
        engine::Log::setStdout(false);
        // Input is shared by all runs in the process, so keys or tilt left by an earlier run would
        // otherwise leak into this one.
        engine::Input::reset();
        if (platform) window = &e.addSubsystem(std::move(platform));
        // The recorder or player goes in here, after the window has had its turn to feed Input and
        // before InputFrame and the UI are added.
        boundary(e, digest);
        e.addSubsystem(std::make_unique<engine::InputFrame>());
        ui = &e.addSubsystem(std::make_unique<engine::ui::UiSystem>());
        e.setSceneSource(std::make_shared<RoverScene>());
        EXPECT_TRUE(e.loadSceneNow(0));
    }
    ~RoverRun() {
        // This body runs before the members are destroyed, so the engine still exists while the
        // shared input and clock are reset.
        engine::Input::reset();
        engine::sdk::WallClock::set(nullptr);
    }
};

// 150 frames of a person's input: tilt every frame, a key, a touch, a button, a focus loss.
struct Recorded {
    std::vector<std::uint8_t> bytes;
    RoverState end;
};

// Input is set before each frame() call, so that frame consumes it. `rec` is filled in by the
// boundary function during RoverRun's construction, and the bytes and end state are copied out
// before the run is destroyed on return.
Recorded recordRover() {
    engine::ReplayRecorder* rec = nullptr;
    RoverRun run([&](engine::Engine& e, const engine::StateDigest& digest) {
        engine::ReplayRecorderDef def;
        def.build = "test";
        def.digest = &digest;
        rec = &e.addSubsystem(std::make_unique<engine::ReplayRecorder>(e, std::move(def)));
    });
    for (int i = 0; i < 150; ++i) {
        // Tilt cycles through 0, 0.1 up to 0.6 and back to 0, so it changes on every frame.
        engine::Input::setAccelerometer({0.1f * static_cast<float>(i % 7), -1, 0});
        if (i == 10 || i == 11) engine::Input::setKey(engine::Key::Space, i == 10);
        if (i == 20) engine::Input::addPointerEvent({engine::PointerEvent::Phase::Down, 1, {300, 200}});
        if (i == 21) engine::Input::addPointerEvent({engine::PointerEvent::Phase::Up, 1, {310, 200}});
        // Clicks through the UI system, without any pointer event, so the recording has to carry
        // the press itself.
        if (i == 30) (void)run.ui->click(*engine::GameObject::find("Canvas/Button"));
        // Focus is lost on frame 40 and returns on 41, which counts as one blur.
        if (i == 40 || i == 41) run.e.notifyFocus(i == 41);
        run.e.frame(engine::Time::kFixedDeltaTime);
    }
    Recorded r;
    r.bytes = rec->recording()->bytes();
    r.end = *Rover::live;
    return r;
}

// Plays `bytes` back in a fresh engine; the divergence line, or "" when every check matched.
std::string replayRover(std::vector<std::uint8_t> bytes, RoverState* end = nullptr) {
    std::string error;
    std::optional<engine::ReplayReader> reader = engine::ReplayReader::parse(std::move(bytes), error);
    EXPECT_TRUE(reader) << error;
    engine::ReplayPlayer* player = nullptr;
    RoverRun run([&](engine::Engine& e, const engine::StateDigest& digest) {
        // The reader is moved into the player and must not be used afterwards.
        player = &e.addSubsystem(std::make_unique<engine::ReplayPlayer>(e, std::move(*reader), &digest));
    });
    // What the platform feeds meanwhile is replaced by the recording.
    engine::Input::setAccelerometer({-1, -1, 0});
    while (player->hasFrame()) {
        // Pressed on every other frame; if any of it got through, y would grow far beyond the
        // recorded value.
        engine::Input::setKey(engine::Key::Space, !engine::Input::keyHeld(engine::Key::Space));
        run.e.frame(engine::Time::kFixedDeltaTime);
    }
    if (end) *end = *Rover::live;
    // The loop also ends if the recording becomes unreadable, so damage is ruled out separately
    // from divergence.
    EXPECT_EQ(player->damage(), "");
    return player->divergence().value_or("");
}

TEST(ReplayPlayback, ARecordedSceneEndsInTheSameState) {
    const Recorded rec = recordRover();
    // These checks keep the later comparison from passing on two scenes in which nothing happened.
    // y should be 1 for the key plus 0.61 for the touch.
    EXPECT_EQ(rec.end.clicks, 1);
    EXPECT_EQ(rec.end.blurs, 1);
    EXPECT_GT(rec.end.y, 1.0);
    // Later, at another time of day: the wall clock answers as it did.
    engine::sdk::ManualClock elsewhere;
    elsewhere.install();
    RoverState end;
    EXPECT_EQ(replayRover(rec.bytes, &end), "");
    EXPECT_TRUE(end == rec.end);
}

// Each case copies the recording frame by frame and alters one of them. The recorded digests stay
// as they were, so the replayed state must disagree with them first at the altered frame.
TEST(ReplayPlayback, OneChangedInputDivergesAtItsFrameAndNamesWhatDiffers) {
    const Recorded rec = recordRover();
    struct Case {
        const char* what;
        long long frame;
        std::function<void(ReplayFrame&)> change;
        const char* differs;
    };
    const Case cases[] = {
        {"tilt", 57, [](ReplayFrame& f) { f.input.accelerometer.x += 1.0f; }, "x "},
        {"a key", 80,
         [](ReplayFrame& f) {
             // Frame 80 had no key press, so this adds 1 to y there.
             f.input.keys[size_t(engine::Key::Space)] = InputSample::kHeld | InputSample::kPressed;
         },
         "y "},
        {"the button", 30, [](ReplayFrame& f) { f.presses.clear(); }, "clicks 0 (recorded 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        std::optional<engine::ReplayReader> in = engine::ReplayReader::parse(rec.bytes, error);
        ASSERT_TRUE(in);
        engine::ReplayWriter out(in->header());
        ReplayFrame f;
        for (long long i = 0; in->next(f); ++i) {
            if (i == c.frame) c.change(f);
            out.append(f);
        }
        const std::string line = replayRover(out.bytes());
        // Searching backwards from position 0 can match only at the start of the line. The " ("
        // after the number keeps frame 30 from matching 300.
        EXPECT_EQ(line.rfind("replay diverged at frame " + std::to_string(c.frame) + " (", 0), 0u) << line;
        EXPECT_NE(line.find(c.differs), std::string::npos) << line;
    }
}

// ---------------------------------------------------------------- in a window, with real events

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
// Queues a real SDL event, which the window picks up when a frame runs; Input is not touched
// directly.
void key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    push(e);
}
void mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
}
std::unique_ptr<engine::Window> hiddenWindow() {
    return engine::Window::create(
        {.width = 640, .height = 360, .resizable = false, .hidden = true, .vsync = false});
}

// Keys and a mouse click sent to the window are recorded after the window fed them to Input,
// so the recording plays back headless to the same state; in a window, the viewer's keys
// pause, step and speed up the replay and never reach the game.
TEST(ReplayWindow, WhatTheWindowFedPlaysBackHeadlessAndTheViewerKeysStayOutOfTheGame) {
    std::unique_ptr<engine::Window> w = hiddenWindow();
    if (!w) GTEST_SKIP() << "no window on this machine (SDL_VIDEODRIVER=offscreen needs Mesa)";
    Recorded rec;
    {
        // The enclosing block destroys this engine and its window before the headless replay
        // starts, because Input and Rover::live are shared between runs.
        engine::ReplayRecorder* recorder = nullptr;
        RoverRun run(
            [&](engine::Engine& e, const engine::StateDigest& digest) {
                engine::ReplayRecorderDef def;
                def.digest = &digest;
                recorder = &e.addSubsystem(std::make_unique<engine::ReplayRecorder>(e, std::move(def)));
            },
            std::move(w));
        for (int i = 0; i < 60; ++i) {
            if (i == 5 || i == 6) key(SDLK_SPACE, i == 5);
            if (i == 10 || i == 11) mouse(200, 100, i == 10);
            run.e.frame(engine::Time::kFixedDeltaTime);
        }
        rec.bytes = recorder->recording()->bytes();
        rec.end = *Rover::live;
    }
    // The press adds 1 and the click's two events at x = 200 add 0.2 each, about 1.4 in all; the
    // key alone would not pass.
    EXPECT_GT(rec.end.y, 1.1);  // the key's press and the mouse's two pointer events
    RoverState headless;
    EXPECT_EQ(replayRover(rec.bytes, &headless), "");
    EXPECT_TRUE(headless == rec.end);

    std::string error;
    std::optional<engine::ReplayReader> reader = engine::ReplayReader::parse(rec.bytes, error);
    ASSERT_TRUE(reader);
    engine::ReplayPlayer* player = nullptr;
    RoverRun run(
        [&](engine::Engine& e, const engine::StateDigest& digest) {
            player = &e.addSubsystem(std::make_unique<engine::ReplayPlayer>(e, std::move(*reader), &digest));
        },
        hiddenWindow());
    ASSERT_TRUE(run.window);
    player->setLabelShown(true);
    const auto frame = [&] { run.e.frame(engine::Time::kFixedDeltaTime); };
    key(SDLK_p, true);
    key(SDLK_SPACE, true);  // the viewer's own key: the recording's input replaces it
    frame();
    key(SDLK_p, false);
    frame();
    // Still paused after P was released: the press switches it, the release does not switch it
    // back.
    EXPECT_TRUE(player->controls().paused);
    key(SDLK_n, true);
    frame();
    key(SDLK_n, false);
    key(SDLK_UP, true);
    frame();
    // The controls state what the viewer asked for and do not hold frame() back: the loop further
    // down calls it directly, still paused, and ends only when the recording is used up.
    EXPECT_EQ(player->controls().stepFrames, 1);
    EXPECT_EQ(player->controls().speed, 2.0f);
    player->render();
    EXPECT_EQ(engine::ui::Gui::pendingCount(), 1u);  // the REPLAY label, on top of the HUD
    // The pending labels are shared state, so this one is dropped before more frames run.
    engine::ui::Gui::clear();
    while (player->hasFrame()) frame();
    EXPECT_EQ(player->divergence().value_or(""), "");
    // Had the viewer's Space reached the game, y would be 1 too high here.
    EXPECT_TRUE(*Rover::live == rec.end);
}

}  // namespace
