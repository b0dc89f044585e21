#include "engine/motion/LaneLoop.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// The ground-plane unit direction from a to b, or nothing when they coincide there.
std::optional<Vec3> flatDirection(Vec3 a, Vec3 b) {
    Vec3 d{b.x - a.x, 0.0f, b.z - a.z};
    if (d.lengthSquared() < 1e-10f) return std::nullopt;
    return d.normalized();
}

// Right of travel: +Z forward gives +X.
Vec3 rightOf(Vec3 direction) { return {direction.z, 0.0f, -direction.x}; }

}  // namespace

std::vector<Vec3> makeLaneLoop(std::span<const Vec3> roadPoints, float lateralOffset, bool closed) {
    std::vector<Vec3> lane(roadPoints.begin(), roadPoints.end());
    const int n = static_cast<int>(roadPoints.size());
    if (n < 2 || lateralOffset == 0.0f) return lane;

    // The first distinct neighbour before or after point i, walking round a closed loop.
    auto neighbour = [&](int i, int stepSign) -> std::optional<Vec3> {
        for (int k = 1; k < n; ++k) {
            int j = i + stepSign * k;
            if (closed)
                j = ((j % n) + n) % n;
            else if (j < 0 || j >= n)
                return std::nullopt;
            if (flatDirection(roadPoints[i], roadPoints[j])) return roadPoints[j];
        }
        return std::nullopt;
    };

    constexpr float kMaxMiter = 4.0f;
    for (int i = 0; i < n; ++i) {
        const Vec3 p = roadPoints[i];
        std::optional<Vec3> incoming;
        std::optional<Vec3> outgoing;
        if (auto prev = neighbour(i, -1)) incoming = flatDirection(*prev, p);
        if (auto next = neighbour(i, +1)) outgoing = flatDirection(p, *next);
        if (!incoming && !outgoing) continue;
        const Vec3 n0 = rightOf(incoming ? *incoming : *outgoing);
        const Vec3 n1 = rightOf(outgoing ? *outgoing : *incoming);
        Vec3 miter = (n0 + n1).normalized();
        float along = dot(miter, n0);
        if (along < 1.0f / kMaxMiter) {
            // A U-turn: the bisector is undefined or the miter would spike far out.
            if (miter.lengthSquared() < 1e-8f) miter = n0;
            along = std::max(dot(miter, n0), 1.0f / kMaxMiter);
        }
        lane[i] = p + miter * (lateralOffset / along);
    }
    return lane;
}

}  // namespace engine
