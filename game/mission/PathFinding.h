#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {
class GameObject;
}

/// Places its navigation agent and sends it to a target (for scene logic).
class PathFinding final : public engine::Component {
public:
    static void describe(engine::Fields<PathFinding>& fields);

    /// Moves this object to `pos` and sends its agent toward `target` (both world positions).
    void SetPathTarget(engine::GameObject* target, engine::GameObject* pos);

    static PathFinding* instance;  // the most recently started one

private:
    void onStart() override;
    void onDestroy() override;
};
