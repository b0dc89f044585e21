#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// The mode choice of the menus. The level scene reads only the class-wide FreeMoode flag.
class ModeSelection final : public engine::Component {
public:
    static void describe(engine::Fields<ModeSelection>& fields);

    /// The free ride is chosen; false at launch, never saved.
    static bool FreeMoode;
};
