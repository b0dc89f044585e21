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

ENGINE_REGISTER_COMPONENT(MiniMap);

void MiniMap::describe(Fields<MiniMap>& fields) {
    fields.field("target", &MiniMap::target_)
        .field("centre", &MiniMap::centre_)
        .field("radius", &MiniMap::radius_)
        .field("rotateWithTarget", &MiniMap::rotateWithTarget_)
        .field("backgroundColor", &MiniMap::backgroundColor_)
        .field("targetColor", &MiniMap::targetColor_)
        .field("targetSize", &MiniMap::targetSize_)
        .call("SetTarget", &MiniMap::setTarget);
}

namespace {

// Yaw in degrees (0..360, clockwise from +Z seen from above) of a rotation's forward axis.
float yawOf(Quat rotation) {
    const Vec3 f = rotation * Vec3::forward();
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0.0f;
    const float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

}  // namespace

void MiniMap::setRadius(float metres) {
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

Vec2 MiniMap::toMap(Vec3 world) const {
    const Vec3 d = world - centrePosition();
    const float r = radius_ > 0.0f ? radius_ : 1.0f;
    // Turning the world by minus the heading brings the target's forward to map up.
    const float a = mapRotation() * kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float x = d.x * c - d.z * s;
    const float y = d.x * s + d.z * c;
    return {x / r, y / r};
}

std::vector<MiniMap::IconView> MiniMap::icons() const {
    std::vector<IconView> out;
    if (!World::exists()) return out;
    World::current().forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            const auto* icon = dynamic_cast<const MapIcon*>(c.get());
            if (!icon || !icon->isShown()) continue;
            IconView v;
            v.icon = icon;
            v.world = o.transform().position();
            v.map = toMap(v.world);
            v.color = icon->color();
            v.size = icon->size();
            v.image = icon->image();
            if (icon->rotateWithObject()) {
                float h = yawOf(o.transform().rotation()) - mapRotation();
                v.headingDegrees = h < 0.0f ? h + 360.0f : h;
            }
            out.push_back(std::move(v));
        }
    });
    return out;
}

std::vector<MiniMap::RoadView> MiniMap::roads() const {
    std::vector<RoadView> out;
    if (!World::exists()) return out;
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
    const Vec3 c = centrePosition();
    bool any = false;
    for (const RoadView& r : roads()) {
        for (Vec3 p : r.world) {
            if (!any) {
                min = max = {p.x, p.z};
                any = true;
            }
            min = {std::min(min.x, p.x), std::min(min.y, p.z)};
            max = {std::max(max.x, p.x), std::max(max.y, p.z)};
        }
    }
    if (!any) min = max = {c.x, c.z};
}

}  // namespace engine
