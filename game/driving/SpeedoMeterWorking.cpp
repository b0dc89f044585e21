/*
 * Samples the body's velocity in an endless sequence that onStart() starts, and passes each
 * reading to the needle and the label. Either display may be absent; the fields kph and speed are
 * updated regardless.
 */
#include "game/driving/SpeedoMeterWorking.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kReadingPeriod = 0.05f;  // s of game time: twenty readings a second
constexpr float kMsToKph = 3.6f;
}  // namespace

void SpeedoMeterWorking::describe(engine::Fields<SpeedoMeterWorking>& fields) {
    fields.field("needleSprite", &SpeedoMeterWorking::needleSprite)
        .field("kph", &SpeedoMeterWorking::kph)
        .field("sppedText", &SpeedoMeterWorking::sppedText)
        .field("speed", &SpeedoMeterWorking::speed);
}

void SpeedoMeterWorking::onStart() {
    if (!getComponent<engine::Rigidbody>())
        engine::log("SpeedoMeterWorking on " + gameObject().path() +
                    ": no Rigidbody; the speedometer reads 0");
    startSequence(SpeedoMeter());
}

engine::Sequence SpeedoMeterWorking::SpeedoMeter() {
    for (;;) {
        co_await engine::waitSeconds(kReadingPeriod);
        // Looked up for each reading, so a body added or removed after the start is noticed.
        const engine::Rigidbody* body = getComponent<engine::Rigidbody>();
        const engine::Vec3 v = body ? body->velocity() : engine::Vec3{0, 0, 0};
        kph = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * kMsToKph;
        // Must come before the cast below: converting NaN or infinity to int is undefined
        // behaviour.
        if (!std::isfinite(kph)) kph = 0.0f;
        // 10 m/s reads as 36 km/h and turns the needle to -36 degrees.
        if (needleSprite) needleSprite->transform().setLocalEulerAngles({0.0f, 0.0f, -kph});
        speed = static_cast<int>(kph);  // truncated toward zero
        if (sppedText) sppedText->setText(std::to_string(speed));
    }
}
