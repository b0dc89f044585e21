"""The ground, the streets with their kerbs, pavements and markings, the river and its bridges."""
import math

from roadnet import ASPHALT, EDGES, GRASS, KERB, LANE, LINE, NODES, NORTH_Z, GRID, PAVE, PAVEMENT, RIVER, ROAD_W, r2
from ui import box, comp, obj


def road_strip(name, a, b, extend):
    """Asphalt, centre line, kerbs and pavements of one straight street from a to b."""
    (ax, az), (bx, bz) = a, b
    cx, cz = (ax + bx) / 2, (az + bz) / 2
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    ln = math.hypot(bx - ax, bz - az) + extend
    inner = math.hypot(bx - ax, bz - az) - ROAD_W
    kids = [
        box("Asphalt", (0, 0.005, 0), (ROAD_W, 0.01, ln), ASPHALT, castShadows=False),
        box("CentreLine", (0, 0.012, 0), (0.18, 0.01, inner), LINE, castShadows=False),
    ]
    for side in (-1, 1):
        kx = side * (ROAD_W / 2 + 0.15)
        px = side * (ROAD_W / 2 + 0.3 + PAVE / 2)
        kids.append(box(f"Kerb{'L' if side < 0 else 'R'}", (kx, 0.06, 0), (0.3, 0.12, inner), KERB,
                        castShadows=False))
        kids.append(box(f"Pavement{'L' if side < 0 else 'R'}", (px, 0.05, 0), (PAVE, 0.1, inner), PAVEMENT,
                        castShadows=False))
    # Solid lines along the lanes' outer edges: beyond them the strip where cars park.
    for side in (-1, 1):
        kids.append(box(f"EdgeLine{'L' if side < 0 else 'R'}", (side * (LANE + LANE / 2 + 0.05), 0.012, 0),
                        (0.15, 0.01, inner - 1.0), LINE, castShadows=False))
    # Dashes across the lanes at both ends: the stop lines.
    for end in (-1, 1):
        kids.append(box(f"StopLine{'A' if end < 0 else 'B'}", (end * LANE, 0.012, end * (inner / 2 - 0.5)),
                        (LANE * 2 - 0.6, 0.01, 0.5), LINE, castShadows=False))
    return obj(name, [map_road(math.hypot(bx - ax, bz - az))], kids, position=r2((cx, 0, cz)),
               rotation=[0, round(yaw, 3), 0])


def map_road(span):
    """The street on the map: its centre line node to node, in the street object's own frame
    (which sits at the street's middle, turned along it)."""
    return comp("MapRoad", points=[[0, 0, round(-span / 2, 3)], [0, 0, round(span / 2, 3)]], width=ROAD_W,
                color="#8a919eff")


def streets():
    kids = []
    for i, (a, b) in enumerate(EDGES):
        pa, pb = NODES[a], NODES[b]
        if {a, b} <= {"-120,240", "-120,360", "120,240", "120,360"} and pa[0] == pb[0]:
            continue  # the bridges draw their own deck
        kids.append(road_strip(f"Street{i}", pa, pb, ROAD_W))
    for n, (x, z) in NODES.items():
        kids.append(box(f"Junction{n}", (x, 0.006, z), (ROAD_W, 0.012, ROAD_W), ASPHALT, castShadows=False))
    return obj("Streets", children=kids)


def ground():
    """The solid ground, split by the river. The bank falls straight into the water."""
    south = (RIVER[0] + 300) / 2
    north = (420 - RIVER[1]) / 2
    return obj("Ground", children=[
        obj("South", [comp("MeshRenderer", mesh="box", size=[640, 1, RIVER[0] + 300], color=GRASS,
                           castShadows=False), comp("BoxCollider", size=[640, 1, RIVER[0] + 300])],
            position=r2((0, -0.5, -300 + south))),
        obj("North", [comp("MeshRenderer", mesh="box", size=[640, 1, 420 - RIVER[1]], color=GRASS,
                           castShadows=False), comp("BoxCollider", size=[640, 1, 420 - RIVER[1]])],
            position=r2((0, -0.5, RIVER[1] + north))),
        obj("RiverBed", [comp("MeshRenderer", mesh="box", size=[640, 1, RIVER[1] - RIVER[0]], color="#4a5a4aff",
                              castShadows=False), comp("BoxCollider", size=[640, 1, RIVER[1] - RIVER[0]])],
            position=r2((0, -6.5, (RIVER[0] + RIVER[1]) / 2))),
    ])


def river():
    mid = (RIVER[0] + RIVER[1]) / 2
    width = RIVER[1] - RIVER[0]
    kids = [
        box("Surface", (0, -1.2, mid), (640, 0.1, width), "#2f6fa3ff", castShadows=False),
        # Whoever leaves the road here ends in the water: the zone starts just under the bank.
        obj("Water", [comp("BoxCollider", size=[640, 4.6, width - 1], isTrigger=True)], position=(0, -3.6, mid),
            tag="water"),
    ]
    for side, z in (("South", RIVER[0]), ("North", RIVER[1])):
        kids.append(box(f"Quay{side}", (0, -0.6, z), (640, 1.2, 0.6), "#8c8a84ff", castShadows=False))
    return obj("River", [map_river(width)], kids)


def map_river(width):
    """The river on the map, a band under the bridges."""
    mid = (RIVER[0] + RIVER[1]) / 2
    return comp("MapRoad", points=[[-320, 0, mid], [320, 0, mid]], width=width, color="#2f6fa3ff")


def bridge(name, x):
    mid = (RIVER[0] + RIVER[1]) / 2
    span = RIVER[1] - RIVER[0] + 4
    kids = [
        obj("Deck", [comp("MeshRenderer", mesh="box", size=[ROAD_W + 2, 1, span], color="#9a958cff"),
                     comp("BoxCollider", size=[ROAD_W + 2, 1, span])], position=r2((0, -0.49, 0))),
        box("Asphalt", (0, 0.02, 0), (ROAD_W, 0.02, span), ASPHALT, castShadows=False),
        box("CentreLine", (0, 0.035, 0), (0.18, 0.01, span - 4), LINE, castShadows=False),
    ]
    for side in (-1, 1):
        kids.append(obj(f"Railing{side > 0 and 'R' or 'L'}",
                        [comp("MeshRenderer", mesh="box", size=[0.4, 1.1, span], color="#c8c4baff"),
                         comp("BoxCollider", size=[0.4, 1.1, span])], position=r2((side * (ROAD_W / 2 + 0.8), 0.55, 0))))
    for k in range(3):
        kids.append(box(f"Pier{k}", (0, -4, -span / 4 + k * span / 4), (8, 7, 3), "#8c8a84ff"))
    # On the map the bridge runs node to node, joining the ring road to the riverside street.
    return obj(name, [map_road(NORTH_Z - GRID[-1])], kids,
               position=r2((x, 0, mid)))
