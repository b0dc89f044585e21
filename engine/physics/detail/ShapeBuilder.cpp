/*
 * Turns a collider component's geometry and world scale into a Bullet shape owned by its record.
 * The scale is baked into the dimensions or vertices, so a change of scale needs another build.
 * Meshes are checked, scaled and then become either a hull or a split triangle mesh, depending on
 * the body in `attached`, which must therefore be set before build runs. A triangle shape reads
 * the record's own buffers, so these must stay unmoved while the shape lives.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

void ShapeBuilder::build(ColliderRec& r) {
    // The shape goes first: a triangle shape holds a plain pointer into meshData.
    r.shape.reset();
    r.meshData.reset();
    const Collider& c = *r.component;
    r.trigger = c.isTrigger();
    // A layer of 40 counts as 31 and -1 as 0; a shift by 32 or more, or by a negative count, is
    // undefined.
    r.layerBit = 1u << std::clamp(c.layer(), 0, 31);
    r.mask = c.mask();
    const ColliderShape s = c.shape();
    const Vec3 sc = c.gameObject().transform().lossyScale();
    // The sign of a mirrored scale is dropped, since sizes and radii must not be negative.
    const Vec3 a{std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)};
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            // Bullet takes half extents: a size of 2 at scale 3 gives 3.
            r.shape = std::make_unique<btBoxShape>(btVector3(s.size.x * a.x, s.size.y * a.y, s.size.z * a.z) *
                                                   0.5f);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere has a single radius, so the largest scale decides: radius 0.5 at scale
            // (1,2,1) gives 1.
            r.shape = std::make_unique<btSphereShape>(s.radius * std::max({a.x, a.y, a.z}));
            break;
        case ColliderShape::Kind::Capsule: {
            const float along = s.axis == 0 ? a.x : (s.axis == 1 ? a.y : a.z);
            const float across =
                s.axis == 0 ? std::max(a.y, a.z) : (s.axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
            const float radius = s.radius * across;
            // `height` includes both round caps, while Bullet wants only the part between them. At
            // scale 1, height 2 and radius 0.5 leave 1; height 0.8 would leave -0.2, so it is held
            // at 0 and the capsule becomes a sphere.
            const float cylinder = std::max(0.0f, s.height * along - 2.0f * radius);
            if (s.axis == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (s.axis == 1)
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            else
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            break;
        }
        case ColliderShape::Kind::Mesh:
            buildMesh(r, s, a);
            break;
    }
}

void ShapeBuilder::buildMesh(ColliderRec& r, const ColliderShape& s, Vec3 scale) {
    const auto& v = *s.vertices;
    const auto& idx = *s.indices;
    const std::string where = "MeshCollider on " + r.component->gameObject().path();
    // Count and range are checked before the buffers are used, because subdivide takes indices
    // three at a time and looks up vertices unchecked. On return the shape is still null from
    // build.
    if (idx.empty() || idx.size() % 3 != 0) {
        Log::error(where + ": needs three indices per triangle (has " + std::to_string(idx.size()) +
                   "); it collides with nothing");
        return;
    }
    for (int i : idx) {
        if (i < 0 || static_cast<size_t>(i) >= v.size()) {
            Log::error(where + ": index " + std::to_string(i) + " is outside its " +
                       std::to_string(v.size()) + " vertices; it collides with nothing");
            return;
        }
    }
    r.meshVertices.clear();
    for (const Vec3& p : v) {
        r.meshVertices.push_back(p.x * scale.x);
        r.meshVertices.push_back(p.y * scale.y);
        r.meshVertices.push_back(p.z * scale.z);
    }
    if (r.attached && !r.trigger && !r.attached->component->isKinematic()) {
        // A simulated body cannot carry a concave mesh: it gets the hull of the points.
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounds update for each point; recalcLocalAabb then does it once, and
        // without it the bounds would not cover the points.
        for (size_t i = 0; i + 2 < r.meshVertices.size(); i += 3)
            hull->addPoint(btVector3(r.meshVertices[i], r.meshVertices[i + 1], r.meshVertices[i + 2]), false);
        hull->recalcLocalAabb();
        r.shape = std::move(hull);
        return;
    }
    // The assignment copies the component's indices and passes the copy on, so splitting changes
    // only the record.
    subdivide(r.meshVertices, r.meshIndices = idx);
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(r.meshIndices.size() / 3);
    // Bullet keeps these pointers instead of copying the data, so they are taken after subdivide,
    // which can reallocate both buffers.
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(r.meshIndices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(r.meshVertices.size() / 3);
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(r.meshVertices.data());
    mesh.m_vertexStride = 3 * sizeof(btScalar);
    r.meshData = std::make_unique<btTriangleIndexVertexArray>();
    r.meshData->addIndexedMesh(mesh, PHY_INTEGER);
    r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshData.get(), true);
}

// Bullet's box and capsule tests against a triangle lose precision when the triangle is far
// larger than the shape (a crate jitters and sinks on a 400 m ground triangle). Triangles
// with an edge above kMaxEdge metres are split at their longest edge until none is left.
void ShapeBuilder::subdivide(std::vector<btScalar>& verts, std::vector<int>& indices) {
    constexpr btScalar kMaxEdge = 16.0f;
    // Returns a copy, which stays valid when `verts` grows.
    auto at = [&](int i) { return btVector3(verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]); };
    std::vector<int> out;
    std::vector<int> work = indices;
    std::unordered_map<std::uint64_t, int> midpoints;
    while (!work.empty()) {
        const int c = work.back();
        work.pop_back();
        const int b = work.back();
        work.pop_back();
        const int a = work.back();
        work.pop_back();
        const int tri[3] = {a, b, c};
        int longest = -1;
        // Lengths are compared squared, so the limit is 256. Starting from it leaves `longest` at
        // -1 when no edge is over 16 m.
        btScalar best = kMaxEdge * kMaxEdge;
        for (int e = 0; e < 3; ++e) {
            const btScalar l = (at(tri[e]) - at(tri[(e + 1) % 3])).length2();
            if (l > best) {
                best = l;
                longest = e;
            }
        }
        if (longest < 0) {
            out.insert(out.end(), {a, b, c});
            continue;
        }
        const int p = tri[longest], q = tri[(longest + 1) % 3], o = tri[(longest + 2) % 3];
        // The smaller index goes first, so edges 3-7 and 7-3 share one key. The neighbour across
        // the edge then reuses the same midpoint instead of adding a second vertex there.
        const std::uint64_t key =
            (static_cast<std::uint64_t>(std::min(p, q)) << 32) | static_cast<std::uint32_t>(std::max(p, q));
        auto it = midpoints.find(key);
        int m;
        if (it != midpoints.end())
            m = it->second;
        else {
            const btVector3 mid = (at(p) + at(q)) * 0.5f;
            m = static_cast<int>(verts.size() / 3);
            verts.insert(verts.end(), {mid.x(), mid.y(), mid.z()});
            midpoints.emplace(key, m);
        }
        // Both halves keep the winding of the original triangle and go back on the stack to be
        // measured again: a 40 m edge becomes 20 m, then 10 m.
        work.insert(work.end(), {p, m, o, m, q, o});
    }
    indices = std::move(out);
}

}  // namespace engine::detail
