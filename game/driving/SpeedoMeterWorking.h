#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

/// The HUD speedometer, on the bus beside its physics body: twenty times a second (game time)
/// the needle turns one degree clockwise per km/h, without a stop, and the label shows the
/// speed truncated to whole km/h. The speed counts all three axes.
class SpeedoMeterWorking final : public engine::Component {
public:
    static void describe(engine::Fields<SpeedoMeterWorking>& fields);

    engine::ui::Image* needleSprite = nullptr;  // its rest orientation is the zero mark
    float kph = 0.0f;                           // the last reading, km/h
    engine::ui::Text* sppedText = nullptr;
    int speed = 0;  // kph truncated toward zero

private:
    void onStart() override;
    engine::Sequence SpeedoMeter();
};
