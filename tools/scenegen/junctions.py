"""Signals at the junctions: the intersection templates fitted to the level's wide streets."""
import math

from roadnet import EDGES, LANE, NODES, ROAD_W
from ui import obj


def arm_overrides(k):
    """Fits one arm of a signal template to these wider streets: its stop line across the lane
    short of the junction, its pole and lamps on the pavement corner."""
    sx, sz = LANE, -(ROAD_W / 2 + 1.5)
    px, pz = ROAD_W / 2 + 1.6, -(ROAD_W / 2 + 2.6)
    arm = f"Arm{k}"
    out = [{"path": f"{arm}/StopLine", "transform": {"position": [sx, 0, sz]}},
           {"path": f"{arm}/Pole", "transform": {"position": [px, 0, pz]}}]
    for lamp, h in (("Red", 4.5), ("Yellow", 3.98), ("Green", 3.46)):
        out.append({"path": f"{arm}/{lamp}", "transform": {"position": [px, h, round(pz - 0.24, 3)]}})
    return out


def intersections():
    """Signals at every junction with three or four streets; the missing arm of a three-way
    junction faces its missing street."""
    kids = []
    arms = {n: 0 for n in NODES}
    for a, b in EDGES:
        arms[a] += 1
        arms[b] += 1
    for n, (x, z) in NODES.items():
        if arms[n] < 3:
            continue
        crossing = {"path": "Crossing", "fields": {"MeshRenderer": {"size": [ROAD_W, 0.02, ROAD_W]}}}
        if arms[n] == 4:
            kids.append({"template": "Intersection4", "name": f"Signals{n}", "transform": {"position": [x, 0, z]},
                         "overrides": [o for k in range(4) for o in arm_overrides(k)] + [crossing]})
            continue
        # Arm 2 of the three-way template is missing toward +X; turn it to the missing street.
        neighbours = [NODES[b if a == n else a] for a, b in EDGES if n in (a, b)]
        has = lambda dx, dz: any(math.copysign(1, nx - x) == dx and nz == z if dx else nx == x and
                                 math.copysign(1, nz - z) == dz for nx, nz in neighbours)
        turn = 0 if not has(1, 0) else 180 if not has(-1, 0) else 90 if not has(0, -1) else -90
        kids.append({"template": "Intersection3", "name": f"Signals{n}",
                     "transform": {"position": [x, 0, z], "rotation": [0, turn, 0]},
                     "overrides": [o for k in range(3) for o in arm_overrides(k)] + [crossing]})
    return obj("Intersections", children=kids)
