/*
 * Checks the animator's state machine by running an engine frame by frame and reading back state
 * names, lengths and the pose of one bone. A fixture builds a two-object door from text lists of
 * parameters, states, transitions and tracks; the tests then set parameters, run frames and look
 * at the result. A parameter takes effect on the next update, so a new state shows only after a
 * frame has run. Frames last 0.02 s, which the expected poses depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/FieldSetter.h"

using engine::Animator;
using engine::Engine;
using engine::GameObject;
using engine::Vec3;

namespace {

struct AnimatorFixture {
    Engine engine;
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    Animator* animator = nullptr;

    AnimatorFixture(std::vector<std::string> parameters, std::vector<std::string> states,
                    std::vector<std::string> transitions, std::vector<std::string> tracks) {
        // The batch stays open until the constructor returns, so every field is filled in before
        // it closes.
        engine::World::Batch batch;
        root = GameObject::create("door");
        panel = GameObject::create("Panel", root);
        animator = &root->addComponent<Animator>();
        test::setField(*animator, "parameters", test::strings(parameters));
        test::setField(*animator, "states", test::strings(states));
        test::setField(*animator, "transitions", test::strings(transitions));
        // Panel is the only bone, so a track can name it by index 0 as well as by its child path.
        test::setField(*animator, "bones", test::listOf<GameObject*>({panel}));
        test::setField(*animator, "tracks", test::strings(tracks));
    }
    float panelX() const { return panel->transform().localPosition().x; }
};

// A sliding door: the bus's door panels and the fuel gauge panel work this way.
AnimatorFixture doorFixture() {
    // In a transition, ! marks a parameter that must be false and exit means leaving at the end of
    // the state. The state open has no length and its only key is at 0, so its length is 0, yet it
    // is held until doorclose because its transition has no exit.
    return AnimatorFixture({"dooropen", "doorclose"}, {"closed 1", "opening 0.8", "open", "closing 0.8"},
                           {"closed -> opening dooropen !doorclose", "opening -> open exit",
                            "open -> closing doorclose", "closing -> closed exit"},
                           {"opening 0 position 0:0,0,0 0.8:0.6,0,0", "open Panel position 0:0.6,0,0",
                            "closing Panel position 0:0.6,0,0 0.8:0,0,0"});
}

}  // namespace

TEST(Animator, ParameterChangeSwitchesStateOnTheNextUpdateAndStatesRunTheirLength) {
    AnimatorFixture f = doorFixture();
    f.engine.runFrames(3);
    EXPECT_EQ(f.animator->currentStateName(), "closed");

    f.animator->setBool("dooropen", true);
    EXPECT_FLOAT_EQ(f.animator->currentStateLength(0), 1.0f) << "read at once: still the state it is in";
    f.engine.runFrames(1);
    EXPECT_EQ(f.animator->currentStateName(), "opening");
    EXPECT_FLOAT_EQ(f.animator->currentStateLength(0), 0.8f);

    f.engine.runSeconds(0.4f);
    EXPECT_NEAR(f.panelX(), 0.3f, 1e-4f) << "half way through the slide";
    f.engine.runSeconds(0.4f);
    EXPECT_EQ(f.animator->currentStateName(), "open") << "left on its exit time";
    EXPECT_FLOAT_EQ(f.panelX(), 0.6f);
    EXPECT_FLOAT_EQ(f.animator->currentStateLength(0), 0.0f) << "a state with no length and no keys";

    f.animator->setBool("dooropen", false);
    f.animator->setBool("doorclose", true);
    // One frame to enter closing plus its 0.8 s fits into this second, so the exit to closed has
    // been taken.
    f.engine.runSeconds(1.0f);
    EXPECT_EQ(f.animator->currentStateName(), "closed");
    EXPECT_FLOAT_EQ(f.panelX(), 0.0f);
    // Leaving closed needs dooropen as well as !doorclose, and neither holds now.
    f.engine.runSeconds(1.0f);
    EXPECT_EQ(f.animator->currentStateName(), "closed") << "doorclose still set: it must not open again";
}

TEST(Animator, AnyStateTransitionsFollowConditionsAndNeverRestartTheirOwnState) {
    // The suffix =true makes isidle start true; a bare name starts false. The * transitions apply
    // from whatever state is current and are tried in list order.
    AnimatorFixture f({"isidle=true", "iswalk", "issit"}, {"idle 2 loop", "walk 1 loop", "sit 0.5"},
                      {"* -> sit issit", "* -> walk iswalk !issit", "* -> idle isidle !iswalk !issit"},
                      {"walk 0 rotation 0:0,0,0 0.5:40,0,0 1:0,0,0"});
    f.animator->setBool("isidle", false);
    f.animator->setBool("iswalk", true);
    f.engine.runSeconds(0.27f);  // frame 1 switches; 0.26 s into the walk cycle
    EXPECT_EQ(f.animator->currentStateName(), "walk");
    EXPECT_NEAR(f.animator->stateTime(), 0.26f, 1e-4f) << "a state that keeps its condition is not restarted";
    // The track turns from 0 to 40 degrees in 0.5 s, so 0.26 s gives 0.26 / 0.5 × 40 = 20.8. One
    // second later the walk is at 1.26 s, which wraps to the same 0.26 s.
    EXPECT_NEAR(f.panel->transform().localEulerAngles().x, 20.8f, 0.05f);
    f.engine.runSeconds(1.0f);
    EXPECT_NEAR(f.panel->transform().localEulerAngles().x, 20.8f, 0.05f) << "the walk loops with its length";

    f.animator->setBool("issit", true);  // sit wins over walk: the list order decides
    f.engine.runFrames(1);
    EXPECT_EQ(f.animator->currentStateName(), "sit");
    f.animator->setBool("issit", false);
    f.animator->setBool("iswalk", false);
    f.animator->setBool("isidle", true);
    f.engine.runFrames(1);
    EXPECT_EQ(f.animator->currentStateName(), "idle");
    EXPECT_FLOAT_EQ(f.animator->currentStateLength(0), 2.0f);
}

TEST(Animator, FrozenWhileGameTimeIsStoppedUnlessUnscaled) {
    AnimatorFixture f = doorFixture();
    f.animator->setBool("dooropen", true);
    engine::Time::setTimeScale(0.0f);
    f.engine.runSeconds(1.0f);
    EXPECT_EQ(f.animator->currentStateName(), "closed");
    // On unscaled time the animator runs although the scale is still 0. The 0.5 s below is short
    // of opening's 0.8 s, so it cannot have reached open yet.
    test::setField(*f.animator, "unscaledTime", engine::Value(true));
    f.engine.runSeconds(0.5f);
    EXPECT_EQ(f.animator->currentStateName(), "opening");
    engine::Time::setTimeScale(1.0f);
}

TEST(Animator, BadDataIsLoggedAndLeftOutWhileTheRestWorks) {
    // Capture starts before the fixture is built so that messages logged during construction are
    // caught.
    engine::Log::beginCapture();
    AnimatorFixture f(
        {"open", "open", "a=maybe"}, {"shut 1", "shut 2", "ajar x", "wide 1 loop loop"},
        {"shut -> nowhere open", "shut ->", "shut -> shut missing", "shut -> shut", "shut -> shut open"},
        {"shut 9 position 0:1,1,1", "shut Panel spin 0:1", "shut Panel position 0:1,1",
         "gone 0 scale 0:1,1,1", "shut Panel position 0:0,0,0"});
    f.engine.runFrames(1);
    const std::vector<std::string> expected = {
        "Animator door: parameter \"open\" is declared twice; the first one stays",
        "Animator door: parameter \"a=maybe\" is not NAME, NAME=true or NAME=false; ignored",
        "Animator door: \"shut\" is declared twice; the first one stays",
        "Animator door: \"ajar x\" is not NAME [LENGTH] [loop]; ignored",
        "Animator door: \"wide 1 loop loop\" is not NAME [LENGTH] [loop]; ignored",
        "Animator door: track \"shut 9 position 0:1,1,1\": no bone \"9\" (an index into bones, \".\" or a "
        "child path); ignored",
        "Animator door: track \"shut Panel spin 0:1\": unknown property \"spin\" (position, rotation, scale, "
        "or "
        "Type.field of a number, bool, vector or colour); ignored",
        "Animator door: track \"shut Panel position 0:1,1\": bad key \"0:1,1\" (TIME:3 comma-separated "
        "numbers); ignored",
        "Animator door: track \"gone 0 scale 0:1,1,1\" names no declared clip or state; ignored",
        "Animator door: transition \"shut -> nowhere open\": no state \"nowhere\"; ignored",
        "Animator door: transition \"shut ->\": is not FROM -> TO [exit] [p] [!p] ...; ignored",
        "Animator door: transition \"shut -> shut missing\": no parameter \"missing\"; ignored",
    };
    // Each expected line has to appear, in whatever order; additional lines do not fail the test.
    for (const std::string& line : expected) EXPECT_TRUE(engine::Log::hasLine(line)) << line;

    f.animator->setBool("nothing", true);
    EXPECT_TRUE(engine::Log::hasLine("Animator door: no parameter \"nothing\""));
    // A layer other than 0 yields length 0 and a message. Layer 0 still answers 1, the length of
    // the first shut, not of the rejected second one.
    EXPECT_FLOAT_EQ(f.animator->currentStateLength(1), 0.0f);
    EXPECT_TRUE(engine::Log::hasLine("Animator door: no layer 1 (only layer 0)"));
    EXPECT_FLOAT_EQ(f.animator->currentStateLength(0), 1.0f);
    engine::Log::endCapture();
}

TEST(Animator, SpeedScalesTheStatesTimeAndOddValuesAreClamped) {
    AnimatorFixture f = doorFixture();
    f.engine.runFrames(1);
    f.animator->setBool("dooropen", true);
    f.engine.runFrames(1);  // now opening, from its start
    ASSERT_EQ(f.animator->currentStateName(), "opening");
    f.animator->setSpeed(0.5f);
    // 0.2 s of state time is a quarter of the slide: 0.25 × 0.6 = 0.15. A frame at half speed
    // moves the panel 0.0075, so the tolerance allows an offset of two frames.
    f.engine.runSeconds(0.4f);
    EXPECT_NEAR(f.panelX(), 0.15f, 0.02f) << "0.4 s at half speed is 0.2 s of the 0.8 s slide";
    f.animator->setSpeed(0.0f);
    f.engine.runSeconds(1.0f);
    EXPECT_NEAR(f.panelX(), 0.15f, 0.02f) << "speed 0 holds the pose";
    // Speeds are held between 0 and 10, and a NaN becomes 1. The first entry spells out std::pair
    // so that the list's type can be deduced; the bare braces then convert to it.
    for (auto [asked, got] : {std::pair{-3.0f, 0.0f}, {50.0f, 10.0f}, {std::nanf(""), 1.0f}}) {
        f.animator->setSpeed(asked);
        EXPECT_EQ(f.animator->speed(), got) << asked;
    }
}
