#include "game/driving/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace {

// Within this many pixels of the centre a drag does not turn the wheel: the angle is unstable.
constexpr float kDeadRadius = 20.0f;
constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace

void SteeringWheel::describe(engine::Fields<SteeringWheel>& fields) {
    fields.field("UI_Element", &SteeringWheel::UI_Element)
        .field("rectT", &SteeringWheel::rectT)
        .field("centerPoint", &SteeringWheel::centerPoint)
        .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
        .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
        .field("wheelAngle", &SteeringWheel::wheelAngle)
        .field("wheelPrevAngle", &SteeringWheel::wheelPrevAngle)
        .field("wheelBeingHeld", &SteeringWheel::wheelBeingHeld);
}

void SteeringWheel::onStart() {
    if (!UI_Element) {
        engine::log("SteeringWheel on " + gameObject().path() + ": no UI_Element; the wheel does nothing");
        return;
    }
    engine::GameObject& image = UI_Element->gameObject();
    rectT = image.getComponent<engine::ui::RectTransform>();
    auto& events = engine::ui::PointerEvents::on(image);
    down_ = events.down.connect([this](const engine::ui::PointerEventData& e) { pressed(e.position); });
    drag_ = events.drag.connect([this](const engine::ui::PointerEventData& e) { dragged(e.position); });
    up_ = events.up.connect([this](const engine::ui::PointerEventData& e) { releasedAt(e.position); });
    measureCentre();
}

void SteeringWheel::measureCentre() {
    if (!rectT) return;
    const auto corners = rectT->screenCorners();
    centerPoint = (corners[0] + corners[2]) * 0.5f;
}

float SteeringWheel::value() const {
    if (maximumSteeringAngle <= 0.0f) return 0.0f;
    return std::clamp(wheelAngle / maximumSteeringAngle, -1.0f, 1.0f);
}

float SteeringWheel::pointerAngle(engine::Vec2 p) const {
    const engine::Vec2 d = p - centerPoint;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0.0f) return 0.0f;
    return std::acos(std::clamp(d.y / length, -1.0f, 1.0f)) * kRadToDeg;
}

void SteeringWheel::pressed(engine::Vec2 position) {
    // The window may have been resized since the start: the centre moves with the layout. The
    // wheel's own turn does not move it (a rectangle turns about its pivot, here its centre).
    measureCentre();
    wheelBeingHeld = true;
    wheelPrevAngle = pointerAngle(position);
}

void SteeringWheel::dragged(engine::Vec2 position) {
    const float a = pointerAngle(position);
    const engine::Vec2 d = position - centerPoint;
    if (std::sqrt(d.x * d.x + d.y * d.y) > kDeadRadius) {
        // The unsigned angle grows on either side of the top: on the left half a growing angle
        // means turning left.
        if (position.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    wheelPrevAngle = a;
}

void SteeringWheel::releasedAt(engine::Vec2 position) {
    dragged(position);
    wheelBeingHeld = false;
}

void SteeringWheel::onUpdate() {
    if (!wheelBeingHeld && std::fabs(wheelAngle) > 1e-4f) {
        const float d = wheelReleasedSpeed * engine::Time::deltaTime();
        if (d > std::fabs(wheelAngle))
            wheelAngle = 0.0f;
        else
            wheelAngle -= std::copysign(d, wheelAngle);
    }
    if (UI_Element) UI_Element->transform().setLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
}
