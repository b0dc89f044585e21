/*
 * Turns an object into its World's serial, slot and generation, and back into a pointer only while
 * the running World has that serial and accepts the pair.
 */
#include "engine/core/ObjectRef.h"

#include "engine/core/World.h"

namespace engine {

ObjectRef::ObjectRef(const GameObject* object) {
    if (!object) return;
    const World& world = object->world_;
    world_ = world.serial();
    slot_ = object->slot_;
    generation_ = world.slotGeneration(object->slot_);
}

GameObject* ObjectRef::get() const {
    if (world_ == 0 || !World::exists()) return nullptr;
    const World& world = World::current();
    if (world.serial() != world_) return nullptr;
    return world.objectInSlot(slot_, generation_);
}

}  // namespace engine
