#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

class MapIcon;
class MapRoad;

/// The mini-map: the roads (MapRoad) and icons (MapIcon) of the running scene and the follow
/// target (the bus in play). This component decides what the map shows; views (MiniMapView)
/// read it through the plain views below every frame and draw it while it is enabled. In its
/// follow framing the map is centred on the target and, with `rotateWithTarget`, turned so that
/// the target's heading points up; a view of the whole map frames every road, north up.
/// Map coordinates: x to the right, y up (ahead of the target when rotating), 1 at the frame's
/// radius from its centre.
///
/// The roads are read once per change of the scene's make-up (World::structureVersion): a road
/// that moves on its own is not followed. Icons are listed from the same cache, their positions
/// and whether they show read each time they are asked for; nothing is allocated while the
/// make-up stays.
class MiniMap final : public Component {
public:
    static void describe(Fields<MiniMap>& fields);

    /// Where a view looks: metres in world space to map coordinates.
    struct Frame {
        Vec3 centre;                   // metres
        float radius = 1.0f;           // metres at map coordinate 1 (> 0)
        float rotationDegrees = 0.0f;  // the world turned by minus this (the target's heading)
        [[nodiscard]] Vec2 toMap(Vec3 world) const;
    };
    /// One icon to draw.
    struct IconView {
        const MapIcon* icon = nullptr;
        Vec3 world;  // metres
        Vec2 map;    // map coordinates (may lie outside -1..1: off the edge)
        Color color;
        float size = 0.0f;            // pixels across
        std::string image;            // the icon's texture resource name
        float headingDegrees = 0.0f;  // on the map, clockwise from up; 0 for upright icons
    };
    /// One road to draw.
    struct RoadView {
        std::vector<Vec3> world;  // centre line, metres
        float width = 0.0f;       // metres
        Color color;
        bool closed = false;
    };
    /// One straight piece of a road on the ground plane: x and z in metres.
    struct Segment {
        Vec2 a, b;
        float width = 0.0f;  // metres
        Color color;
        const MapRoad* road = nullptr;  // drawn while road->isActiveAndEnabled()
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

    /// The follow framing: centrePosition(), radius(), mapRotation().
    [[nodiscard]] Frame followFrame() const { return {centrePosition(), radius_, mapRotation()}; }
    /// A world point in map coordinates of the follow framing.
    [[nodiscard]] Vec2 toMap(Vec3 world) const { return followFrame().toMap(world); }
    /// A world point's icon heading on a map turned by `rotationDegrees`: clockwise from up.
    [[nodiscard]] static float headingOnMap(Quat rotation, float rotationDegrees);

    /// Every icon shown now, in scene order (for tests and tools; views walk iconCandidates()).
    [[nodiscard]] std::vector<IconView> icons() const;
    /// Every icon of the scene, shown or not, in scene order; ask each isShown().
    [[nodiscard]] const std::vector<const MapIcon*>& iconCandidates() const;
    /// The next goal: the shown icon with the lowest `order` of 0 or more (the first in scene
    /// order on a tie); null when no stop of the route is shown.
    [[nodiscard]] const MapIcon* nextIcon() const;
    /// Every road of the scene on an active object, in scene order.
    [[nodiscard]] std::vector<RoadView> roads() const;
    /// Every road of the scene (shown or not) cut into straight segments, in scene order.
    [[nodiscard]] const std::vector<Segment>& segments() const;
    /// The ground-plane box round every road point on an active object (x and z, metres); for
    /// a whole-map view.
    /// Both corners are the centre when there are no roads.
    void roadBounds(Vec2& min, Vec2& max) const;

    [[nodiscard]] Color backgroundColor() const { return backgroundColor_; }
    [[nodiscard]] Color targetColor() const { return targetColor_; }
    /// Pixels across of the arrow that marks the target.
    [[nodiscard]] float targetSize() const { return targetSize_; }
    /// The ring round the next goal, and the colour of its label.
    [[nodiscard]] Color nextColor() const { return nextColor_; }

private:
    void refresh() const;

    GameObject* target_ = nullptr;
    Vec3 centre_{};
    float radius_ = 80.0f;
    bool rotateWithTarget_ = true;
    Color backgroundColor_{0.18f, 0.33f, 0.20f, 0.85f};
    Color targetColor_{0.15f, 0.55f, 1.0f, 1.0f};
    Color nextColor_{1.0f, 1.0f, 1.0f, 1.0f};
    float targetSize_ = 22.0f;

    // What the scene's tree held at `cachedVersion_`.
    mutable std::uint64_t cachedVersion_ = 0;
    mutable std::vector<const MapIcon*> icons_;
    mutable std::vector<Segment> segments_;
};

}  // namespace engine
