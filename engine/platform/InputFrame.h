#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

/// Clears the input edges and pointer events at the end of every frame, so that what the
/// platform, a test or the autopilot feeds between frames is seen by exactly one frame. Every
/// engine that reads Input has one (the window's platform subsystem adds its own events first).
class InputFrame final : public Subsystem {
public:
    void endFrame() override {
        Input::newFrame();
        pollUrlOpeners();
    }
};

}  // namespace engine
