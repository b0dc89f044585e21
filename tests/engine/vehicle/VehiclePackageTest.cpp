/*
 * Drives a bus rig through the engine and checks the parts around the vehicle: which sounds it
 * asks for, how tilt, buttons and wheel become steering, where the chase view goes and what a
 * pause holds. A test sets class-wide state first (preference source, audio factory, controller
 * mode), then runs frames and reads the result back. Prefs and AudioFactory install that state for
 * one scope and clear it in their destructors, so it does not leak into the next test.
 * RecordingAudio takes the place of real audio and writes to an AudioLog that the test owns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileController.h"
#include "engine/vehicle/RigidbodyPause.h"
#include "engine/vehicle/VehicleAudio.h"
#include "engine/vehicle/VehicleEngineAudio.h"
#include "engine/vehicle/VehiclePreferences.h"
#include "tests/support/BusRig.h"

using engine::ChaseCamera;
using engine::ChaseCameraMode;
using engine::GameObject;
using engine::MobileController;
using engine::MobileControllerMode;
using engine::Vec3;
using engine::VehiclePreferences;
using test::BusRig;

namespace {

// Installs a preference source for one scope. Both values are captured by copy, so the source does
// not depend on the constructor's arguments staying alive. The destructor puts back an empty
// source, not the one before, so two of these must not overlap.
struct Prefs {
    Prefs(int sounds, float tiltsens) {
        VehiclePreferences::setSource([sounds, tiltsens] {
            return engine::VehicleSettings{
                .automaticGear = true, .soundsOff = sounds == 1, .tiltSensitivity = tiltsens};
        });
    }
    ~Prefs() { VehiclePreferences::setSource({}); }
};

// Records what the vehicle asked its audio for.
struct AudioLog {
    int engineCalls = 0;
    int engineOffs = 0;
    float lastRpm = 0.0f;
    std::vector<int> shifts;
    std::vector<float> hits;
};
// Holds only a reference to the log, so the log must outlive each vehicle that was given one of
// these.
class RecordingAudio final : public engine::VehicleAudio {
public:
    explicit RecordingAudio(AudioLog& log) : log_(log) {}
    void engine(float rpm, float) override {
        ++log_.engineCalls;
        log_.lastRpm = rpm;
    }
    void engineOff() override { ++log_.engineOffs; }
    void gearShift(int gear) override { log_.shifts.push_back(gear); }
    void collision(float speed) override { log_.hits.push_back(speed); }

private:
    AudioLog& log_;
};
// Declare it after the log and before the BusRig. Locals are destroyed in reverse order, so the
// rig goes first, then the factory is cleared, and the log its lambda refers to goes last.
struct AudioFactory {
    explicit AudioFactory(AudioLog& log) {
        engine::VehicleAudio::setFactory(
            [&log](engine::VehicleController&) { return std::make_unique<RecordingAudio>(log); });
    }
    ~AudioFactory() { engine::VehicleAudio::setFactory({}); }
};

}  // namespace

TEST(VehicleSounds, EngineFollowsRpmAndGearsShiftAudibly) {
    Prefs p(0, 1.0f);
    AudioLog log;
    AudioFactory f(log);
    BusRig r;
    r.controller->setThrottle(1.0f);
    r.engine.runSeconds(15.0f);
    // More than 700 calls in 15 seconds is about 47 a second, so the engine sound is updated
    // continuously and not just when the revs change.
    EXPECT_GT(log.engineCalls, 700);
    EXPECT_FLOAT_EQ(log.lastRpm, r.controller->engineRPM());
    // An ASSERT, because indexing a shorter vector below would be undefined. The logged number is
    // the gear shifted into: 2 comes first, then 3, with none skipped.
    ASSERT_GE(log.shifts.size(), 2u);
    EXPECT_EQ(log.shifts[0], 2);
    EXPECT_EQ(log.shifts[1], 3);

    auto& sw = r.bus->addComponent<engine::VehicleEngineAudio>();
    sw.setEnabled(false);
    // The count is taken after disabling, so an update still made during the next second would
    // show. Exactly one engineOff is expected for the whole run, which also rules out repeats
    // while the component stays disabled.
    const int calls = log.engineCalls;
    r.engine.runSeconds(1.0f);
    EXPECT_EQ(log.engineCalls, calls);
    EXPECT_EQ(log.engineOffs, 1);
}

TEST(VehicleSounds, SilentWhenSoundsPreferenceIsOne) {
    Prefs p(1, 1.0f);
    AudioLog log;
    AudioFactory f(log);
    BusRig r;
    r.controller->setThrottle(1.0f);
    r.engine.runSeconds(15.0f);
    // Same drive as the test above, where gears do shift, so the empty logs come from the
    // preference and not from a bus standing still.
    EXPECT_EQ(log.engineCalls, 0);
    EXPECT_TRUE(log.shifts.empty());
    EXPECT_TRUE(log.hits.empty());
}

TEST(VehicleSounds, CollisionSoundWithImpactSpeed) {
    Prefs p(0, 1.0f);
    AudioLog log;
    AudioFactory f(log);
    BusRig r;
    // The last triple is the full size, so the near face of this wall is at z = 29.5, across the
    // path of a bus driving towards +Z.
    r.box("wall", {0, 2, 30}, {10, 4, 1});
    r.controller->setThrottle(1.0f);
    r.engine.runSeconds(12.0f);
    // Must stop the test when nothing was hit, as front() on an empty vector is undefined.
    ASSERT_FALSE(log.hits.empty());
    EXPECT_GT(log.hits.front(), 5.0f);
}

TEST(MobileController, GyroSteeringIsTiltTimesSensitivityTimesTiltsens) {
    struct Case {
        float tiltsens;
        float expected;
    };
    // With a tilt of 0.2 and a gyroSensitivity of 1.5 the first case gives 0.2 x 1.5 x 1 = 0.3,
    // the second twice that, and a preference of 0 switches tilt steering off altogether.
    for (Case c : {Case{1.0f, 0.3f}, Case{2.0f, 0.6f}, Case{0.0f, 0.0f}}) {
        Prefs p(0, c.tiltsens);
        BusRig r;
        auto& mc = r.bus->addComponent<MobileController>();
        mc.gyroSensitivity = 1.5f;
        MobileController::setMode(MobileControllerMode::Gyro);
        engine::Input::setAccelerometer({0.2f, -1.0f, 0.0f});
        r.engine.runFrames(1);
        EXPECT_NEAR(mc.steerInput(), c.expected, 1e-5f) << c.tiltsens;
        EXPECT_NEAR(r.controller->steering(), c.expected, 1e-5f);
        // Accelerometer and mode are shared by the whole program, so each pass puts them back. The
        // checks above are EXPECTs, which let this clean-up run even when one fails.
        engine::Input::reset();
        MobileController::setMode(MobileControllerMode::TouchScreen);
    }
}

TEST(MobileController, ButtonsAndWheelModes) {
    BusRig r;
    auto& mc = r.bus->addComponent<MobileController>();
    MobileController::setMode(MobileControllerMode::TouchScreen);
    // The buttons are all or nothing: left gives exactly -1 and gas exactly 1. Neither is released
    // later, so after the mode change the wheel's 0.4 has to win over a left button still held
    // down.
    mc.leftPressed();
    mc.gasPressed();
    r.engine.runFrames(1);
    EXPECT_EQ(r.controller->steering(), -1.0f);
    EXPECT_EQ(r.controller->throttle(), 1.0f);
    MobileController::setMode(MobileControllerMode::SteeringWheel);
    mc.setWheel(0.4f);
    r.engine.runFrames(1);
    EXPECT_FLOAT_EQ(r.controller->steering(), 0.4f);
    MobileController::setMode(MobileControllerMode::TouchScreen);
}

TEST(ChaseCamera, ButtonCyclesModesAndTellsTheDriverFigure) {
    BusRig r;
    GameObject* cam = GameObject::create("cam");
    auto& cc = cam->addComponent<ChaseCamera>();
    cc.target = r.bus;
    std::vector<bool> calls;
    // The handler writes to calls by reference. The connection is declared after the vector and so
    // is destroyed before it.
    engine::Connection c = ChaseCamera::driverViewChanged().connect([&](bool d) { calls.push_back(d); });

    cc.changeCamera();
    EXPECT_EQ(cc.cameraMode(), ChaseCameraMode::FirstPerson);
    cc.changeCamera();
    EXPECT_EQ(cc.cameraMode(), ChaseCameraMode::Top);
    cc.changeCamera();  // wraps
    EXPECT_EQ(cc.cameraMode(), ChaseCameraMode::ThirdPerson);
    // Three presses give only two signals, false and then true, so one of the mode changes sends
    // none. This is checked before the presses below can add more.
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));

    cc.changeCamera();
    cc.setCameraMode(ChaseCameraMode::Top);  // a view set by code
    // The jump to Top made by code leaves FirstPerson as the last mode, so handing that value back
    // to setCameraMode undoes the jump.
    EXPECT_EQ(cc.lastCameraMode(), ChaseCameraMode::FirstPerson);
    cc.setCameraMode(cc.lastCameraMode());
    EXPECT_EQ(cc.cameraMode(), ChaseCameraMode::FirstPerson);
}

TEST(ChaseCamera, ChaseSitsBehindAndAboveLookingAtTheBus) {
    BusRig r;
    r.bus->transform().setRotation(engine::Quat::euler(0, 90, 0));  // facing +X
    GameObject* cam = GameObject::create("cam");
    auto& cc = cam->addComponent<ChaseCamera>();
    cc.target = r.bus;
    // One frame is enough: the first placement is not eased, so the camera is at its full distance
    // straight away.
    r.engine.runFrames(1);
    const Vec3 bus = r.bus->transform().position();
    const Vec3 p = cam->transform().position();
    // Facing +X, behind means a smaller x. The forward check asks for 0.8 and not 1 because the
    // camera is above the bus and looks down a little.
    EXPECT_NEAR(p.x, bus.x - cc.distance, 0.05f);
    EXPECT_NEAR(p.y, bus.y + cc.height, 0.05f);
    EXPECT_GT(cam->transform().forward().x, 0.8f);
    cc.changeCamera();
    r.engine.runFrames(1);
    // The cockpit offset is in the bus's own space. transformPoint turns it with the bus, so the
    // check also covers the 90 degree heading.
    EXPECT_NEAR(distance(cam->transform().position(), r.bus->transform().transformPoint(cc.cockpitOffset)),
                0.0f, 1e-3f);
}

// The bus turns a quarter round at once: the smoothed chase swings after it, while with reduced
// motion the view is behind the bus again in that very frame.
TEST(ChaseCamera, ReducedMotionKeepsTheChaseLockedBehindTheBus) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "smooth");
        VehiclePreferences::setSource(
            [reduced] { return engine::VehicleSettings{.reducedMotion = reduced}; });
        BusRig r;
        GameObject* cam = GameObject::create("cam");
        auto& cc = cam->addComponent<ChaseCamera>();
        cc.target = r.bus;
        // Places the camera behind the bus while it still faces +Z. Without this frame the turn
        // would fall on the first placement, which is not eased, and the smooth case could not be
        // told from the reduced one.
        r.engine.runFrames(1);
        r.bus->transform().setRotation(engine::Quat::euler(0, 90, 0));  // now facing +X
        r.engine.runFrames(1);
        const Vec3 behind = r.bus->transform().position() - Vec3{cc.distance, 0, 0};
        // Heights are set to 0 on both sides, so only the swing over the ground counts.
        const float off = distance(Vec3{cam->transform().position().x, 0, cam->transform().position().z},
                                   Vec3{behind.x, 0, behind.z});
        if (reduced)
            EXPECT_NEAR(off, 0.0f, 0.05f);
        else
            EXPECT_GT(off, 5.0f) << "still swinging round";
        VehiclePreferences::setSource({});
    }
}

// A building right behind the bus: the chase view stays on the bus's side of its wall, and goes
// back out to its full distance, not at once, once the building is gone.
TEST(ChaseCamera, PullsInFrontOfABuildingBehindTheBusAndEasesBackOut) {
    BusRig r;
    GameObject* building = r.box("building", {0, 5, -11}, {30, 10, 4});  // its face at z = -9
    GameObject* cam = GameObject::create("cam");
    auto& cc = cam->addComponent<ChaseCamera>();
    cc.target = r.bus;
    // Read once, since no throttle is given and the bus is expected to stay where it is.
    const Vec3 bus = r.bus->transform().position();
    const Vec3 look = bus + Vec3::up() * cc.lookHeight;
    for (int f = 0; f < 30; ++f) {
        r.engine.runFrames(1);
        const Vec3 p = cam->transform().position();
        // Checked from frame 0 on, so the view may not start inside the building and slide out
        // later. The camera must keep its collision radius off the face, less 0.05 of tolerance.
        ASSERT_GT(p.z, -9.0f + cc.collisionRadius - 0.05f) << "frame " << f << ": inside the building";
        EXPECT_GT(distance(p, look), 6.0f) << "pulled in only as far as the wall";
    }
    // The dot product of two unit vectors above 0.999 means the view is within about 2.6 degrees
    // of the look point, so pulling in does not turn the camera away.
    EXPECT_GT(dot(cam->transform().forward(), (look - cam->transform().position()).normalized()), 0.999f);

    building->setActive(false);
    r.engine.runFrames(1);
    // One frame after the wall is gone the camera must still be more than 1 short of its full
    // distance from the look point. A jump straight back would fail here.
    EXPECT_LT(distance(cam->transform().position(), look),
              distance({0, bus.y + cc.height, bus.z - cc.distance}, look) - 1.0f)
        << "eases out";
    r.engine.runSeconds(2.0f);
    EXPECT_NEAR(cam->transform().position().z, bus.z - cc.distance, 0.05f);
}

TEST(RigidbodyPause, HoldsTheBusAndGivesBackItsConstraints) {
    BusRig r;
    // A constraint set before the pause, so that giving back the old value can be told from simply
    // clearing them all.
    r.rb->setConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
    auto& pause = r.bus->addComponent<engine::RigidbodyPause>();
    r.controller->setThrottle(1.0f);
    r.engine.runSeconds(3.0f);
    pause.setPaused(true);
    const Vec3 held = r.bus->transform().position();
    // The throttle stays at full through the pause, so it is the pause that holds the bus. It is
    // not set again afterwards either: the bus must drive on by itself.
    r.engine.runSeconds(3.0f);
    EXPECT_NEAR(distance(r.bus->transform().position(), held), 0.0f, 0.01f);
    pause.setPaused(false);
    EXPECT_EQ(r.rb->constraints(), engine::RigidbodyConstraints::FreezeRotationZ);
    r.engine.runSeconds(3.0f);
    EXPECT_GT(r.bus->transform().position().z, held.z + 1.0f);
}
