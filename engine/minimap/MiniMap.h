#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

class MapIcon;

/// The mini-map: a view of the roads (MapRoad) and icons (MapIcon) of the running scene,
/// centred on a follow target and, with `rotateWithTarget`, turned so that the target's heading
/// points up. This component decides what the map shows; the renderer reads it through the
/// plain views below every frame and draws it, while the component is active and enabled (the
/// game switches the map panel off during station stops). Map coordinates: x to the right, y up (ahead of
/// the target when rotating), 1 at `radius` metres from the centre.
class MiniMap final : public Component {
public:
    static void describe(Fields<MiniMap>& fields);

    /// One icon to draw.
    struct IconView {
        const MapIcon* icon = nullptr;
        Vec3 world;  // metres
        Vec2 map;    // map coordinates (may lie outside -1..1: off the edge)
        Color color;
        float size = 0.0f;            // pixels across
        std::string image;            // texture resource name; empty: a round dot
        float headingDegrees = 0.0f;  // on the map, clockwise from up; 0 for upright icons
    };
    /// One road to draw.
    struct RoadView {
        std::vector<Vec3> world;  // centre line, metres
        float width = 0.0f;       // metres
        Color color;
        bool closed = false;
    };

    /// The object the map follows (the bus in play). Null: the map stays on its `centre`. The
    /// target must be set to null (or another object) before it is destroyed.
    void setTarget(GameObject* target) { target_ = target; }
    [[nodiscard]] GameObject* target() const { return target_; }

    /// The centre of the map in world metres: the target's position, or `centre` without one.
    [[nodiscard]] Vec3 centrePosition() const;
    /// The target's yaw in degrees, 0..360, clockwise from +Z seen from above; 0 without one.
    [[nodiscard]] float targetHeading() const;
    /// How much the map turns: the target's heading with `rotateWithTarget`, else 0.
    [[nodiscard]] float mapRotation() const;
    /// Metres from the centre to the edge of the map (> 0).
    [[nodiscard]] float radius() const { return radius_; }
    void setRadius(float metres);

    /// A world point in map coordinates.
    [[nodiscard]] Vec2 toMap(Vec3 world) const;
    /// Every icon shown now, in scene order.
    [[nodiscard]] std::vector<IconView> icons() const;
    /// Every road of the scene on an active object, in scene order.
    [[nodiscard]] std::vector<RoadView> roads() const;
    /// The ground-plane box round every road point (x and z, metres); for a whole-map view.
    /// Both corners are the centre when there are no roads.
    void roadBounds(Vec2& min, Vec2& max) const;

    [[nodiscard]] Color backgroundColor() const { return backgroundColor_; }
    [[nodiscard]] Color targetColor() const { return targetColor_; }
    /// Pixels across of the arrow that marks the target.
    [[nodiscard]] float targetSize() const { return targetSize_; }

private:
    GameObject* target_ = nullptr;
    Vec3 centre_{};
    float radius_ = 80.0f;
    bool rotateWithTarget_ = true;
    Color backgroundColor_{0.18f, 0.33f, 0.20f, 0.85f};
    Color targetColor_{0.15f, 0.55f, 1.0f, 1.0f};
    float targetSize_ = 22.0f;
};

}  // namespace engine
