#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Builds a traffic lane from the points of a road's centre line: every point moved sideways by
/// `lateralOffset` metres, positive to the right of the direction in which the points run (+X of
/// a road running along +Z), measured on the ground plane. At a bend the point moves along the
/// bisector so that both neighbouring lane segments stay `lateralOffset` from the centre line
/// (limited to four times the offset at very sharp bends). With `closed` the last point is
/// joined to the first, as for a loop a traffic car drives round for ever; repeated points are
/// kept (they get the offset of their neighbours). Fewer than two distinct points come back
/// unchanged.
[[nodiscard]] std::vector<Vec3> makeLaneLoop(std::span<const Vec3> roadPoints, float lateralOffset,
                                             bool closed = true);

}  // namespace engine
