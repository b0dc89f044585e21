/*
 * Registers a map icon's fields and calls by name and decides whether it shows. Hiding can be
 * undone, but removal sets a second flag that show() leaves alone.
 */
#include "engine/minimap/MapIcon.h"

#include "engine/core/GameObject.h"

namespace engine {

void MapIcon::describe(Fields<MapIcon>& fields) {
    fields.field("color", &MapIcon::color_)
        .field("size", &MapIcon::size_)
        .enumField("shape", &MapIcon::shape_, {"Dot", "Diamond", "Square", "Triangle", "Arrow"})
        .field("label", &MapIcon::label_)
        .field("order", &MapIcon::order_)
        .resource("image", &MapIcon::image_, ResourceKind::Texture)
        .field("rotateWithObject", &MapIcon::rotateWithObject_)
        .field("hidden", &MapIcon::hidden_)
        .call("Hide", &MapIcon::hide)
        .call("Show", &MapIcon::show)
        .call("Remove", &MapIcon::remove);
}

void MapIcon::remove() {
    if (removed_) return;
    // Set before the destroy request, so isShown() is false at once even while MiniMap still lists
    // this icon.
    removed_ = true;
    gameObject().destroyComponent(*this);
}

bool MapIcon::isShown() const { return !hidden_ && !removed_ && isActiveAndEnabled(); }

}  // namespace engine
