/*
 * Registers the modal layer's two flags as named fields; both start out false.
 */
#include "engine/ui/ModalLayer.h"

namespace engine::ui {

void ModalLayer::describe(Fields<ModalLayer>& fields) {
    fields.field("passBackKey", &ModalLayer::passBackKey_).field("ownKeysOnly", &ModalLayer::ownKeysOnly_);
}

}  // namespace engine::ui
