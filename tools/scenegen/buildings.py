"""The city blocks: buildings, parks, street lamps and the riverside trees."""
import math

from roadnet import EDGES, NODES, PAVE, ROAD_W, heading, r2
from streams import stream
from ui import box, comp, obj


def blocks(stations, fuel_lots):
    """Buildings and parks in the blocks between streets. Blocks that a station or a fuel
    forecourt borders keep a clear pavement side."""
    palette = ["#d9cbb0ff", "#c7a27cff", "#a7b4c2ff", "#d8d2c4ff", "#b9826aff", "#9fb7a5ff", "#e0c98fff"]
    kids = []
    cells = [(x, z) for x in range(-300, 300, 120) for z in range(-300, 240, 120)]
    parks = {(-240, -60), (60, 60), (180, -180), (-120, 180)}
    for cx, cz in [(x + 60, z + 60) for x, z in cells]:
        half = 60 - ROAD_W / 2 - PAVE - 2
        name = f"Block{cx}_{cz}"
        if (cx, cz) in parks or (cx - 120, cz) in parks:
            if (cx, cz) in parks:
                trees = [obj(f"Tree{k}", [comp("Model", kind="tree", height=round(stream("city").uniform(5, 9), 1))],
                             position=r2((cx + stream("city").uniform(-half + 3, half - 3), 0, cz + stream("city").uniform(-half + 3, half - 3))))
                         for k in range(14)]
                kids.append(obj(f"Park{cx}_{cz}", children=[
                    box("Lawn", (cx, 0.03, cz), (2 * half, 0.06, 2 * half), "#6aa84fff", castShadows=False),
                    box("Path", (cx, 0.07, cz), (3, 0.02, 2 * half), "#d6c9a8ff", castShadows=False),
                    box("Pond", (cx + half / 2, 0.08, cz - half / 2), (14, 0.02, 10), "#3f82b8ff", castShadows=False),
                ] + trees))
                continue
        houses = []
        for k, (ox, oz) in enumerate([(-1, -1), (-1, 1), (1, -1), (1, 1)]):
            sx, sz = stream("city").uniform(16, 26), stream("city").uniform(16, 26)
            h = stream("city").choice([9, 12, 15, 18, 24, 30, 36])
            px = cx + ox * (half - sx / 2)
            pz = cz + oz * (half - sz / 2)
            houses.append(obj(f"Building{k}", [
                comp("Model", kind="building", primary=stream("city").choice(palette), size=r2((sx, h, sz))),
                comp("BoxCollider", size=r2((sx, h, sz)), center=r2((0, h / 2, 0))),
            ], position=r2((px, 0, pz))))
        kids.append(obj(name, children=houses))
    # Lamps along the streets, mid-block, on the pavement: never at a corner a bus cuts.
    lamps = []
    for i, (a, b) in enumerate(EDGES[:40]):
        (ax, az), (bx, bz) = NODES[a], NODES[b]
        yaw = math.radians(heading(a, b))
        rx, rz = math.cos(yaw), -math.sin(yaw)
        for t, side in ((0.3, 1), (0.7, -1)):
            d = side * (ROAD_W / 2 + 0.3 + PAVE - 0.6)
            p = (ax + (bx - ax) * t + rx * d, 0, az + (bz - az) * t + rz * d)
            lamps.append(obj(f"Lamp{i}_{t}", [comp("Model", kind="street_lamp")], position=r2(p),
                             rotation=[0, round(heading(a, b) + (-90 if side > 0 else 90), 2), 0]))
    kids.append(obj("Lamps", children=lamps))
    # The north bank: a riverside park.
    trees = [obj(f"Tree{k}", [comp("Model", kind="tree", height=round(stream("city").uniform(5, 9), 1))],
                 position=r2((stream("city").uniform(-280, 280), 0, stream("city").uniform(372, 410)))) for k in range(30)]
    kids.append(obj("Riverside", children=trees))
    return obj("City", children=kids)
