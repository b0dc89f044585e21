#pragma once

#include <vector>

#include "engine/render/MeshData.h"

/// Meshes built in code, centred on the origin unless said otherwise. Sizes in metres.
namespace engine::meshes {

/// A box of `size` (full extents), flat-shaded.
[[nodiscard]] MeshData box(Vec3 size = {1, 1, 1});
/// A cylinder along +Y: `diameter`, `height`, `segments` (>= 3) round, with caps.
[[nodiscard]] MeshData cylinder(float diameter = 1, float height = 1, int segments = 20);
/// A sphere of `diameter` with `segments` (>= 3) around and segments/2 from pole to pole.
[[nodiscard]] MeshData sphere(float diameter = 1, int segments = 16);
/// A capsule along +Y: total `height` (at least the diameter) including both round ends.
[[nodiscard]] MeshData capsule(float diameter = 1, float height = 2, int segments = 16);
/// A flat rectangle in XZ facing +Y, `sizeX` by `sizeZ`.
[[nodiscard]] MeshData plane(float sizeX = 1, float sizeZ = 1);
/// A flat strip `width` wide along the XZ path `points` (y taken from each point), facing +Y,
/// with mitred joints. Fewer than two distinct points give an empty mesh.
[[nodiscard]] MeshData roadStrip(const std::vector<Vec3>& points, float width);
/// Dashes `width` wide along `points`: `dash` metres painted, `gap` metres bare, repeated,
/// lifted `lift` metres above the path (lane markings on a road strip).
[[nodiscard]] MeshData dashedLine(const std::vector<Vec3>& points, float width, float dash, float gap,
                                  float lift = 0.02f);

}  // namespace engine::meshes
