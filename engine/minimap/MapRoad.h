#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// A road as the map draws it: a centre line of `width` metres in `color`. The points are the
/// `points` list (metres, this object's local space) or, when that list is empty, the world
/// positions of this object's children in order; `closed` joins the last to the first.
class MapRoad final : public Component {
public:
    static void describe(Fields<MapRoad>& fields);

    /// The centre line in world metres.
    [[nodiscard]] std::vector<Vec3> worldPoints() const;
    void setPoints(std::vector<Vec3> localPoints) { points_ = std::move(localPoints); }
    [[nodiscard]] float width() const { return width_; }
    [[nodiscard]] Color color() const { return color_; }
    [[nodiscard]] bool closed() const { return closed_; }

private:
    std::vector<Vec3> points_;
    float width_ = 7.0f;
    Color color_{0.36f, 0.37f, 0.40f, 1.0f};
    bool closed_ = false;
};

}  // namespace engine
