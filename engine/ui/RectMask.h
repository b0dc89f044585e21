#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::ui {

/// Clips this object and everything below it to its rectangle's screen bounds (the bounding box
/// when rotated): what lies outside is neither drawn nor hit. For scrolling lists and panels
/// that content slides out of. Masks inside masks clip to both.
class RectMask final : public Component {
public:
    static void describe(Fields<RectMask>& /*fields*/) {}
};

}  // namespace engine::ui
