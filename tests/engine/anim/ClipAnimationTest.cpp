/*
 * Checks named clips that move transforms and component fields, played by call or on enable. The
 * fixture builds a character with a Legs child, a FadeProbe to receive animated fields, and three
 * clips: a looping walk, a short one-off and a fade. Tests start a clip, run frames of 0.02 s and
 * compare the clock, the playing state and the animated values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/FieldSetter.h"

using engine::ClipAnimation;
using engine::Engine;
using engine::GameObject;

/// A stand-in for a widget with a fading colour and an amount, to animate component fields.
class FadeProbe final : public engine::Component {
public:
    // The names given here are what a track uses after the type, as in FadeProbe.color.
    static void describe(engine::Fields<FadeProbe>& f) {
        f.field("color", &FadeProbe::color).field("amount", &FadeProbe::amount);
    }
    engine::Color color{0, 0, 0, 0};
    float amount = 0.0f;
};
ENGINE_REGISTER_COMPONENT(FadeProbe);

namespace {

struct ClipFixture {
    Engine engine;
    GameObject* object = nullptr;
    GameObject* legs = nullptr;
    FadeProbe* fade = nullptr;
    ClipAnimation* clips = nullptr;

    explicit ClipFixture(bool playAutomatically) {
        // Held open until the constructor ends, so playAutomatically and the clips are set before
        // it closes.
        engine::World::Batch batch;
        object = GameObject::create("character");
        legs = GameObject::create("Legs", object);
        fade = &object->addComponent<FadeProbe>();
        clips = &object->addComponent<ClipAnimation>();
        test::setField(*clips, "clips", test::strings({"Move_Walk225 1 loop", "pay", "fade 1.5"}));
        test::setField(*clips, "tracks",
                       test::strings({
                           "Move_Walk225 Legs rotation 0:-30,0,0 0.5:30,0,0 1:-30,0,0",
                           "pay . position 0:0,0,0 0.5:0,2,0",
                           "fade . FadeProbe.color 0:0,0,0,0 0.75:0,0,0,1 1.5:0,0,0,0",
                           "fade . FadeProbe.amount 0:0 1.5:1",
                       }));
        test::setField(*clips, "defaultClip", engine::Value(std::string("fade")));
        test::setField(*clips, "playAutomatically", engine::Value(playAutomatically));
    }
};

}  // namespace

TEST(ClipAnimation, PlayingTheRunningClipLetsItRunOnAndAnotherClipStartsAfresh) {
    ClipFixture f(false);
    EXPECT_FALSE(f.clips->isPlaying());
    ASSERT_TRUE(f.clips->play("Move_Walk225"));
    f.engine.runSeconds(0.3f);
    for (int frame = 0; frame < 10; ++frame) {  // the per-frame call of a walking character
        ASSERT_TRUE(f.clips->play("Move_Walk225"));
        f.engine.runFrames(1);
    }
    // 15 frames before the loop and 10 in it make 25 × 0.02 = 0.5 s, where the key holds 30
    // degrees. Had each play call rewound the clip, the clock would show a single frame.
    EXPECT_NEAR(f.clips->time(), 0.5f, 1e-4f) << "a running clip is not rewound";
    EXPECT_NEAR(f.legs->transform().localEulerAngles().x, 30.0f, 0.05f);
    f.engine.runSeconds(3.0f);
    EXPECT_TRUE(f.clips->isPlaying("Move_Walk225")) << "a looping clip plays on";

    ASSERT_TRUE(f.clips->play("pay"));
    EXPECT_TRUE(f.clips->isPlaying("pay"));
    EXPECT_FALSE(f.clips->isPlaying("Move_Walk225"));
    EXPECT_FLOAT_EQ(f.clips->clipLength("pay"), 0.5f) << "without a length the last key gives it";
    f.engine.runSeconds(0.6f);
    EXPECT_FALSE(f.clips->isPlaying()) << "a clip without loop stops after its length";
    EXPECT_FLOAT_EQ(f.object->transform().localPosition().y, 2.0f) << "and keeps its last pose";
}

TEST(ClipAnimation, DefaultClipPlaysOnEnableAndMovesComponentFields) {
    ClipFixture f(true);
    EXPECT_TRUE(f.clips->isPlaying("fade"));
    EXPECT_EQ(f.clips->defaultClip(), "fade");
    EXPECT_FLOAT_EQ(f.clips->clipLength(), 1.5f);
    f.engine.runFrames(25);  // 0.5 s: two thirds of the way to black
    // Alpha rises to 1 over 0.75 s, so 0.5 s gives 2/3; amount takes the full 1.5 s, so it stands
    // at 1/3.
    EXPECT_NEAR(f.fade->color.a, 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(f.fade->amount, 1.0f / 3.0f, 1e-4f);
    // This brings the total to 1.5 s, the clip's end: alpha has come back down to 0 while amount
    // has reached 1.
    f.engine.runSeconds(1.0f);
    EXPECT_FALSE(f.clips->isPlaying());
    EXPECT_FLOAT_EQ(f.fade->color.a, 0.0f);
    EXPECT_FLOAT_EQ(f.fade->amount, 1.0f);

    f.object->setActive(false);
    f.object->setActive(true);
    EXPECT_TRUE(f.clips->isPlaying("fade")) << "enabled again: plays again";
}

TEST(ClipAnimation, UnknownClipIsLoggedAndChangesNothing) {
    ClipFixture f(false);
    engine::Log::beginCapture();
    ASSERT_TRUE(f.clips->play("Move_Walk225"));
    // A failed play returns false and leaves the running clip alone; asking for the length of an
    // unknown name gives 0.
    EXPECT_FALSE(f.clips->play("Run"));
    EXPECT_TRUE(engine::Log::hasLine("ClipAnimation character: no clip \"Run\""));
    EXPECT_TRUE(f.clips->isPlaying("Move_Walk225"));
    EXPECT_FLOAT_EQ(f.clips->clipLength("Run"), 0.0f);
    engine::Log::endCapture();
}
