"""The edges of the world: the wrong-way zones past the last kerbs and the wall round everything."""
from level_hud import HUD
from roadnet import EDGES, GRASS, GRID, NORTH_Z, PAVE, RIVER, ROAD_W, lane_point, length, r2
from ui import comp, obj, ref


def edge_hints():
    """Zones past the city's last kerbs, tagged "checkdirection": a bus that leaves the streets
    there is told to turn round (the bus hides the hint again as it leaves the zone)."""
    south, north = -300.0, RIVER[0]
    ring = max(GRID) + ROAD_W / 2 + 0.3 + PAVE + 1.5      # beyond the outer pavement
    bank = NORTH_Z + ROAD_W / 2 + 0.3 + PAVE + 1.5
    bridge_end = 120 + ROAD_W / 2 + 0.3 + PAVE + 1.5
    areas = {
        "West": ((-320 + -ring) / 2, (south + north) / 2, 320 - ring, north - south),
        "East": ((320 + ring) / 2, (south + north) / 2, 320 - ring, north - south),
        "South": (0, (south - ring) / 2, 2 * ring, ring + south),
        "NorthBank": (0, (bank + 420) / 2, 640, 420 - bank),
        "NorthWest": ((-320 - bridge_end) / 2, (RIVER[1] + bank) / 2, 320 - bridge_end, bank - RIVER[1]),
        "NorthEast": ((320 + bridge_end) / 2, (RIVER[1] + bank) / 2, 320 - bridge_end, bank - RIVER[1]),
    }
    kids = []
    for name, (cx, cz, sx, sz) in areas.items():
        kids.append(obj(name, [comp("BoxCollider", size=r2((abs(sx), 4, abs(sz))), isTrigger=True),
                               comp("ZoneSwitch", target="Overlay/TurnAround")],
                        position=r2((cx, 2.0, cz)), tag="checkdirection"))
    return obj("WrongWay", children=kids)

# ---------------------------------------------------------------- the world's edges

WORLD_X = 320.0                     # the ground's half width east and west
WORLD_Z = (-300.0, 420.0)           # the ground's south and north ends
EDGE_WALL = (2.0, 3.5)              # thickness and height of the wall round the world, m
APRON = 80.0                        # ground beyond the wall, m: nothing ever drops off the world


def world_edges():
    """A wall round the whole world, just inside the ground's edge, with ground beyond it, so the
    bus is held in every direction; the wall reaches down into the river bed where the river
    meets it. The guard beside them is the last net: a bus that ever ends outside the wall or
    under the ground fails the career level, or in the free ride is put back on the nearest lane."""
    t, h = EDGE_WALL
    bed = -7.0
    south, north = WORLD_Z
    walls = {
        "West": ((-WORLD_X + t / 2, south + (north - south) / 2), (t, north - south)),
        "East": ((WORLD_X - t / 2, south + (north - south) / 2), (t, north - south)),
        "South": ((0, south + t / 2), (2 * WORLD_X, t)),
        "North": ((0, north - t / 2), (2 * WORLD_X, t)),
    }
    kids = []
    for name, ((cx, cz), (sx, sz)) in walls.items():
        size = r2((sx, h - bed, sz))
        kids.append(obj(f"Wall{name}", [comp("MeshRenderer", mesh="box", size=size, color="#8f8b82ff"),
                                        comp("BoxCollider", size=size)],
                        position=r2((cx, (h + bed) / 2, cz))))
    outer_x, outer_s, outer_n = WORLD_X + APRON, south - APRON, north + APRON
    aprons = {
        "West": ((-(WORLD_X + outer_x) / 2, (outer_s + outer_n) / 2), (APRON, outer_n - outer_s)),
        "East": (((WORLD_X + outer_x) / 2, (outer_s + outer_n) / 2), (APRON, outer_n - outer_s)),
        "South": ((0, (south + outer_s) / 2), (2 * WORLD_X, APRON)),
        "North": ((0, (north + outer_n) / 2), (2 * WORLD_X, APRON)),
    }
    for name, ((cx, cz), (sx, sz)) in aprons.items():
        kids.append(obj(f"Apron{name}", [comp("MeshRenderer", mesh="box", size=r2((sx, 1, sz)), color=GRASS,
                                              castShadows=False), comp("BoxCollider", size=r2((sx, 1, sz)))],
                        position=r2((cx, -0.5, cz))))
    lanes = []
    for a, b in EDGES:
        for u, v in ((a, b), (b, a)):
            margin = ROAD_W / length(u, v)   # clear of the junctions at both ends
            for t in (margin, 1 - margin):
                x, z = lane_point(u, v, t)
                lanes.append(r2((x, 0, z)))
    guard = comp("WorldEdgeGuard", worldMin=[-WORLD_X, bed - 8.0, south], worldMax=[WORLD_X, 200.0, north],
                 lanes=lanes, gamecond=ref("LevelEnd", "GameCompleteScript"),
                 levelFailReason=ref(f"{HUD}/Dialogs/FailDialog/Box/Reason", "Text"))
    return obj("WorldEdges", [guard], kids)
