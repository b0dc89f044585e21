/*
 * Feeds hand-built SDL events to an EventTranslator and reads the outcome back from the static
 * Input state, from the WindowRequest that handle returns, or from a journal written by an object
 * inside the engine. Input is shared by the whole process, so the fixture resets it around each
 * test; it also sets the screen sizes first, because pointer positions are scaled by them. The
 * last test needs none of this and steps a KeyboardTilt by explicit time deltas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyboardTilt.h"
#include "engine/platform/detail/EventTranslator.h"
#include "tests/support/Recorder.h"

using namespace engine;
using engine::detail::EventTranslator;
using engine::detail::WindowRequest;

namespace {

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// Touch positions are fractions of the window from 0 to 1, with y growing downward, not points as
// for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class EventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        // A high-density screen: 640×360 points, 1280×720 pixels.
        translator.setSizes({640, 360}, {1280, 720});
    }
    void TearDown() override { Input::reset(); }

    // Flattens the gathered pointer events to text such as "down 0 20,680", so one comparison
    // checks phase, id, position and order together. The casts drop fractions, so the tests pick
    // positions that land on whole pixels.
    [[nodiscard]] static std::vector<std::string> phases() {
        std::vector<std::string> out;
        for (const PointerEvent& p : Input::pointerEvents()) {
            const char* phase = p.phase == PointerEvent::Phase::Down   ? "down"
                                : p.phase == PointerEvent::Phase::Drag ? "drag"
                                                                       : "up";
            out.push_back(std::string(phase) + " " + std::to_string(p.pointerId) + " " +
                          std::to_string(static_cast<int>(p.position.x)) + "," +
                          std::to_string(static_cast<int>(p.position.y)));
        }
        return out;
    }

    std::vector<std::string> journal;  // outlives the engine, whose objects write to it
    Engine engine;
    EventTranslator translator;
};

TEST_F(EventTranslatorTest, KeysHaveEdgesAndIgnoreAutoRepeat) {
    translator.handle(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_TRUE(Input::keyPressed(Key::A));
    EXPECT_TRUE(Input::keyHeld(Key::A));
    // Ends the frame of the first press. Without it keyPressed would still be true from that
    // press, and the check after the repeat could not tell the two apart.
    Input::newFrame();
    translator.handle(key(SDL_KEYDOWN, SDLK_a, true));
    EXPECT_FALSE(Input::keyPressed(Key::A)) << "a held key's repeats are no new press";
    translator.handle(key(SDL_KEYUP, SDLK_a));
    EXPECT_TRUE(Input::keyReleased(Key::A));
    EXPECT_FALSE(Input::keyHeld(Key::A));

    translator.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(Input::backPressed());
    EXPECT_EQ(translator.handle(key(SDL_KEYDOWN, SDLK_F11)), WindowRequest::ToggleFullscreen);
    // A repeat taken as a press would flip the window in and out of full screen for as long as the
    // key is held.
    EXPECT_EQ(translator.handle(key(SDL_KEYDOWN, SDLK_F11, true)), WindowRequest::None);
}

TEST_F(EventTranslatorTest, MouseBecomesPointerZeroInPixelsFromTheLowerLeft) {
    translator.handle(mouse(SDL_MOUSEMOTION, 5, 5));    // hovering: no pointer event
    translator.handle(mouse(SDL_MOUSEBUTTONUP, 5, 5));  // an up without our down
    // Two pixels per point, and y turned over: x = 10 * 2 = 20, y = (360 - 20) * 2 = 680.
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    translator.handle(mouse(SDL_MOUSEMOTION, 30, 20));
    translator.handle(mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
    translator.handle(mouse(SDL_MOUSEBUTTONUP, 30, 360));
    EXPECT_EQ(phases(), (std::vector<std::string>{"down 0 20,680", "drag 0 60,680", "up 0 60,0"}));
    EXPECT_FALSE(Input::pointerHeld(0));
}

TEST_F(EventTranslatorTest, FingersGetSmallReusedIdsFromOne) {
    translator.handle(finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
    translator.handle(finger(SDL_FINGERDOWN, 2002, 0.0f, 1.0f));
    translator.handle(finger(SDL_FINGERMOTION, 2002, 0.25f, 1.0f));
    translator.handle(finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
    translator.handle(finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f));  // already lifted
    // Id 1 became free when finger 1001 lifted, so 3003 takes it while 2002 still holds 2.
    translator.handle(finger(SDL_FINGERDOWN, 3003, 1.0f, 0.0f));
    EXPECT_EQ(phases(), (std::vector<std::string>{"down 1 640,540", "down 2 0,0", "drag 2 320,0",
                                                  "up 1 640,540", "down 1 1280,720"}));
    EXPECT_TRUE(Input::pointerHeld(2));
}

TEST_F(EventTranslatorTest, GamepadButtonsAxesAndAccelerometer) {
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    translator.handle(b);
    EXPECT_TRUE(Input::padPressed(PadButton::A));

    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest 16-bit value lies one step further from zero than the highest, 32767, yet the
    // scaled axis must end at exactly -1.
    a.caxis.value = -32768;
    translator.handle(a);
    EXPECT_FLOAT_EQ(Input::padAxis(PadAxis::LeftX), -1.0f);

    EXPECT_FALSE(translator.sensorSeen());
    SDL_Event s{};
    s.type = SDL_CONTROLLERSENSORUPDATE;
    s.csensor.sensor = SDL_SENSOR_ACCEL;
    // Held level and rolled right: the pad feels the ground's push up and to its left.
    s.csensor.data[0] = -4.903325f;
    // With 9.80665 m/s² to one g, the readings are -0.5 and 0.866; the translator turns both
    // signs, giving 0.5 and -0.866.
    s.csensor.data[1] = 8.4926f;
    translator.handle(s);
    EXPECT_TRUE(translator.sensorSeen());
    EXPECT_NEAR(Input::accelerometer().x, 0.5f, 1e-4f) << "leaning right reads +x like a phone";
    EXPECT_NEAR(Input::accelerometer().y, -0.866f, 1e-3f);
}

TEST_F(EventTranslatorTest, FocusAndQuitReachTheEngine) {
    GameObject::create("o")->addComponent<test::Recorder>(journal, "r");
    // Lets any start-up entries reach the journal before it is cleared, so that what follows comes
    // from the window events alone.
    engine.runFrames(1);
    journal.clear();
    translator.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    translator.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(translator.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), WindowRequest::Resized);
    engine.runFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.blur", "r.focus"}));

    EXPECT_FALSE(engine.quitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    translator.handle(q);
    EXPECT_EQ(engine.quitRequested(), 0);
}

// The tilt moves 3 units per second toward the held side, within -1 to 1, so 0.1 s left gives
// -0.3. With both keys or none it heads for 0: from -1, 0.2 s gives -1 + 0.6 = -0.4, and 0.1 s
// right then gives -0.1. The last step is long enough to overshoot level and must stop on it.
TEST(KeyboardTilt, RampsLikeATiltedPhoneAndSettlesBack) {
    KeyboardTilt tilt;
    EXPECT_FLOAT_EQ(tilt.update(0.1f, true, false).x, -0.3f);
    EXPECT_FLOAT_EQ(tilt.update(1.0f, true, false).x, -1.0f) << "never past a phone on its side";
    EXPECT_NEAR(tilt.update(0.2f, true, true).x, -0.4f, 1e-5f) << "both keys: back toward level";
    const Vec3 r = tilt.update(0.1f, false, true);
    EXPECT_NEAR(r.x, -0.1f, 1e-5f);
    EXPECT_NEAR(r.x * r.x + r.y * r.y, 1.0f, 1e-5f) << "one g in all";
    EXPECT_FLOAT_EQ(tilt.update(10.0f, false, true).x, 1.0f);
    EXPECT_FLOAT_EQ(tilt.update(10.0f, false, false).x, 0.0f);
}

}  // namespace
