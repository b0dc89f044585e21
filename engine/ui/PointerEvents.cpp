/*
 * Finds an object's PointerEvents or adds one, so repeated calls share the same signals.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

PointerEvents& PointerEvents::on(GameObject& object) {
    if (auto* p = object.getComponent<PointerEvents>()) return *p;
    return object.addComponent<PointerEvents>();
}

}  // namespace engine::ui
