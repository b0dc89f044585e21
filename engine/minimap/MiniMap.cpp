/*
 * Gathers the scene's icons and roads into two cached lists and turns world positions into map
 * coordinates. refresh() rebuilds both lists when the world's structure version changes, and
 * iconCandidates() and segments() call it before handing them out. Those lists include hidden and
 * inactive entries, so nextIcon(), icons() and roadBounds() test each entry as they read it.
 * roads() bypasses the cache and walks the tree on each call.
 */
#include "engine/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MapRoad.h"

namespace engine {

void MiniMap::describe(Fields<MiniMap>& fields) {
    fields.field("target", &MiniMap::target_)
        .field("centre", &MiniMap::centre_)
        .field("radius", &MiniMap::radius_)
        .field("rotateWithTarget", &MiniMap::rotateWithTarget_)
        .field("backgroundColor", &MiniMap::backgroundColor_)
        .field("targetColor", &MiniMap::targetColor_)
        .field("targetSize", &MiniMap::targetSize_)
        .field("nextColor", &MiniMap::nextColor_)
        .call("SetTarget", &MiniMap::setTarget);
}

namespace {

// Yaw in degrees (0..360, clockwise from +Z seen from above) of a rotation's forward axis.
float yawOf(Quat rotation) {
    const Vec3 f = rotation * Vec3::forward();
    // A forward axis pointing almost straight up or down has no usable ground direction, so its
    // yaw is taken as 0.
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0.0f;
    // With x first, +Z gives 0 and +X gives 90; -X gives -90, which the next line turns into 270.
    const float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

}  // namespace

Vec2 MiniMap::Frame::toMap(Vec3 world) const {
    const Vec3 d = world - centre;
    // A Frame can be filled in with any radius, so zero, negative or NaN falls back to 1 before
    // the division.
    const float r = radius > 0.0f ? radius : 1.0f;
    // Turning the world by minus the heading brings the target's forward to map up.
    const float a = rotationDegrees * kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // With heading 90 and radius 80, a point 40 m along +X has c = 0 and s = 1, and lands at (0,
    // 0.5), straight ahead.
    return {(d.x * c - d.z * s) / r, (d.x * s + d.z * c) / r};
}

float MiniMap::headingOnMap(Quat rotation, float rotationDegrees) {
    // Yaw 10 on a map turned by 350 gives -340, then 20. One added turn is enough while
    // rotationDegrees stays within 0..360, as mapRotation() keeps it.
    const float h = yawOf(rotation) - rotationDegrees;
    return h < 0.0f ? h + 360.0f : h;
}

void MiniMap::setRadius(float metres) {
    // Written as a negated test so that NaN is refused too.
    if (!(metres > 0.0f)) {
        Log::write("MiniMap " + gameObject().path() + ": radius must be above 0; kept " +
                   std::to_string(radius_));
        return;
    }
    radius_ = metres;
}

Vec3 MiniMap::centrePosition() const { return target_ ? target_->transform().position() : centre_; }

float MiniMap::targetHeading() const { return target_ ? yawOf(target_->transform().rotation()) : 0.0f; }

float MiniMap::mapRotation() const { return rotateWithTarget_ ? targetHeading() : 0.0f; }

void MiniMap::refresh() const {
    if (!World::exists()) {
        icons_.clear();
        segments_.clear();
        return;
    }
    const World& world = World::current();
    // The world's version starts at 1 and the cached one at 0, so the first call builds the lists.
    // Destroying a component also raises the version, so the raw pointers are dropped before the
    // next read.
    if (cachedVersion_ == world.structureVersion()) return;
    cachedVersion_ = world.structureVersion();
    icons_.clear();
    segments_.clear();
    world.forEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (const auto* icon = dynamic_cast<const MapIcon*>(c.get())) {
                icons_.push_back(icon);
                continue;
            }
            const auto* road = dynamic_cast<const MapRoad*>(c.get());
            if (!road) continue;
            const std::vector<Vec3> pts = road->worldPoints();
            const size_t n = pts.size();
            // Four points make 3 pieces, or 4 when closed. Two points stay at 1, since closing
            // them would retrace the same line. Testing n < 2 first keeps the unsigned n - 1 from
            // wrapping at 0.
            const size_t pieces = n < 2 ? 0 : n - 1 + (road->closed() && n > 2 ? 1 : 0);
            for (size_t i = 0; i < pieces; ++i) {
                // The modulo matters only for the closing piece: with n = 4 and i = 3 it joins
                // back to point 0.
                const Vec3 a = pts[i], b = pts[(i + 1) % n];
                segments_.push_back(Segment{{a.x, a.z}, {b.x, b.z}, road->width(), road->color(), road});
            }
        }
    });
}

const std::vector<const MapIcon*>& MiniMap::iconCandidates() const {
    refresh();
    return icons_;
}

const std::vector<MiniMap::Segment>& MiniMap::segments() const {
    refresh();
    return segments_;
}

const MapIcon* MiniMap::nextIcon() const {
    const MapIcon* best = nullptr;
    // The strict comparison keeps the earlier icon when orders are equal.
    for (const MapIcon* icon : iconCandidates())
        if (icon->order() >= 0 && icon->isShown() && (!best || icon->order() < best->order())) best = icon;
    return best;
}

std::vector<MiniMap::IconView> MiniMap::icons() const {
    std::vector<IconView> out;
    // Taken once, so every icon in the list shares the same centre and rotation.
    const Frame frame = followFrame();
    for (const MapIcon* icon : iconCandidates()) {
        if (!icon->isShown()) continue;
        const Transform& t = icon->gameObject().transform();
        IconView v;
        v.icon = icon;
        v.world = t.position();
        v.map = frame.toMap(v.world);
        v.color = icon->color();
        v.size = icon->size();
        v.image = icon->image();
        if (icon->rotateWithObject()) v.headingDegrees = headingOnMap(t.rotation(), frame.rotationDegrees);
        out.push_back(std::move(v));
    }
    return out;
}

std::vector<MiniMap::RoadView> MiniMap::roads() const {
    std::vector<RoadView> out;
    if (!World::exists()) return out;
    // Reads the points afresh, so a road that has moved appears at its present place here, unlike
    // in segments().
    World::current().forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            const auto* road = dynamic_cast<const MapRoad*>(c.get());
            if (!road || !road->enabled()) continue;
            out.push_back(RoadView{road->worldPoints(), road->width(), road->color(), road->closed()});
        }
    });
    return out;
}

void MiniMap::roadBounds(Vec2& min, Vec2& max) const {
    bool any = false;
    for (const Segment& s : segments()) {
        if (!s.road->isActiveAndEnabled()) continue;
        for (Vec2 p : {s.a, s.b}) {
            // The first point seeds both corners, so whatever the caller passed in is ignored;
            // `any` turns true only after both are set. The y of each corner holds world z.
            min = any ? Vec2{std::min(min.x, p.x), std::min(min.y, p.y)} : p;
            max = any ? Vec2{std::max(max.x, p.x), std::max(max.y, p.y)} : p;
            any = true;
        }
    }
    if (any) return;
    const Vec3 c = centrePosition();
    min = max = {c.x, c.z};
}

}  // namespace engine
