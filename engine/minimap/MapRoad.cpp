/*
 * Registers a road's fields by name and builds its centre line in world space from one of two
 * sources, the stored points or the object's children.
 */
#include "engine/minimap/MapRoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void MapRoad::describe(Fields<MapRoad>& fields) {
    fields.field("points", &MapRoad::points_)
        .field("width", &MapRoad::width_)
        .field("color", &MapRoad::color_)
        .field("closed", &MapRoad::closed_);
}

std::vector<Vec3> MapRoad::worldPoints() const {
    std::vector<Vec3> out;
    if (!points_.empty()) {
        out.reserve(points_.size());
        for (Vec3 p : points_) out.push_back(transform().transformPoint(p));
        return out;
    }
    // Child positions are world positions already, so they skip transformPoint(); with no children
    // the line is empty.
    out.reserve(gameObject().children().size());
    for (const auto& child : gameObject().children()) out.push_back(child->transform().position());
    return out;
}

}  // namespace engine
