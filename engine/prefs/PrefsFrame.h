#pragma once

#include "engine/core/Engine.h"

namespace engine {

/// Starts a frame of preference reads at the start of every engine frame (see
/// PreferenceStore::beginFrame): the store looks at its file once a frame, not at every read.
class PrefsFrame final : public Subsystem {
public:
    void beginFrame() override;
};

}  // namespace engine
