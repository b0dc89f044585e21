#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene_io/SceneDescription.h"

namespace engine {

class GameObject;

/// Makes live objects from a validated tree. Call it inside a World::Batch (scene loads and
/// Resources::instantiate open one): every object and component is made first, then every field
/// is set with references turned into the new objects, and only when the batch closes do the
/// components wake and enable, in scene order.
class SceneBuilder {
public:
    /// Creates `roots` (and everything below them) under `parent`, or as scene roots when null.
    /// Returns the new root objects in order.
    static std::vector<GameObject*> build(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                                          GameObject* parent);
    /// One tree.
    static GameObject* build(ObjectDescription& root, GameObject* parent);

private:
    static void create(ObjectDescription& desc, GameObject* parent);
    static void setFields(ObjectDescription& desc);
    static Value resolve(const PendingValue& v);
};

}  // namespace engine
