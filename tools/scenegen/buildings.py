"""The city blocks: buildings, parks, street lamps and the riverside trees."""
import math

from roadnet import EDGES, NODES, PAVE, ROAD_W, heading, r2
from streams import stream
from ui import box, comp, obj


# What the blocks are built of. Each kind of building draws from its own random stream, as do
# the trees, so one more tree or one more shop leaves everything else where it was.
SHOP_WALLS = ["#d9cbb0ff", "#e0c98fff", "#d8d2c4ff", "#c7a27cff", "#e6d5c3ff"]
AWNINGS = ["#c0392bff", "#27ae60ff", "#2e86deff", "#f39c12ff", "#8e44adff", "#16a085ff"]
FLAT_WALLS = ["#b9826aff", "#c7a27cff", "#d9cbb0ff", "#9fb7a5ff", "#a9746eff"]
ROOF_TILES = ["#7b3f2fff", "#5d4a44ff", "#4b5563ff", "#6e4b3aff"]
OFFICE_WALLS = ["#a7b4c2ff", "#d8d2c4ff", "#8c99a6ff", "#b8c4ccff"]
OFFICE_GLASS = "#4f6f8cff"
SHOP_GLASS = "#8fb4c8ff"
DOOR = "#3b2f2aff"
ROOF = "#6b6e72ff"
# Blocks within this distance of the town centre (metres on each axis) are the business district.
CENTRE = 130


def entrance(front, frame):
    """A wide door in the middle of the front face (local +Z at `front`), framed in `frame`: one
    box, its dark leaf inset by the frame's colour showing round it would cost a second."""
    return [box("Door", (0, 1.4, front + 0.06), (2.4, 2.8, 0.12), frame, castShadows=False)]


def shop(rng, sx, sz):
    """Two to four floors over a glazed shop front at street level, an awning, a flat roof."""
    h = rng.choice([7, 9, 10, 12])
    front = sz / 2
    parts = [
        box("ShopFront", (0, 1.55, front + 0.05), (sx * 0.86, 2.5, 0.1), SHOP_GLASS, castShadows=False),
        box("Awning", (0, 3.15, front + 0.9), (sx * 0.86, 0.22, 1.8), rng.choice(AWNINGS)),
        box("Parapet", (0, h + 0.3, 0), (sx + 0.3, 0.6, sz + 0.3), ROOF),
    ]
    return h, rng.choice(SHOP_WALLS), None, parts


def flats(rng, sx, sz):
    """Four to seven floors of flats under a tiled mansard roof."""
    h = rng.choice([12, 15, 18, 21])
    tiles = rng.choice(ROOF_TILES)
    parts = entrance(sz / 2, DOOR) + [
        box("Eaves", (0, h + 0.2, 0), (sx + 0.8, 0.4, sz + 0.8), tiles),
        box("Attic", (0, h + 1.6, 0), (sx * 0.78, 2.4, sz * 0.62), tiles),
    ]
    return h, rng.choice(FLAT_WALLS), None, parts


def office(rng, sx, sz):
    """Eight to thirteen floors of glass, a plant room on the roof, a wide lobby door."""
    h = rng.choice([24, 27, 30, 33, 39])
    parts = entrance(sz / 2, "#2c3e50ff") + [
        box("Parapet", (0, h + 0.4, 0), (sx + 0.3, 0.8, sz + 0.3), ROOF),
        box("PlantRoom", (sx * 0.15, h + 1.6, -sz * 0.1), (sx * 0.4, 3.2, sz * 0.35), "#95a5a6ff"),
    ]
    return h, rng.choice(OFFICE_WALLS), OFFICE_GLASS, parts


KINDS = {"shop": shop, "flats": flats, "office": office}


def building_kind(cx, cz, rng):
    """Offices in the centre, flats and shops round it."""
    if abs(cx) <= CENTRE and abs(cz) <= CENTRE:
        return rng.choice(["office", "office", "shop"])
    return rng.choice(["flats", "flats", "shop"])


def building(name, kind, px, pz, facing_north):
    """One building of `kind` at (px, pz), its front (with the entrance) toward the street north
    (facing_north) or south of it."""
    rng = stream(kind)
    sx, sz = rng.uniform(16, 26), rng.uniform(16, 24)
    h, walls, glass, parts = KINDS[kind](rng, sx, sz)
    look = {"primary": walls, "size": r2((sx, h, sz))}
    if glass:
        look["secondary"] = glass
    return obj(name, [
        comp("Model", kind="building", **look),
        comp("BoxCollider", size=r2((sx, h, sz)), center=r2((0, h / 2, 0))),
    ], parts, position=r2((px, 0, pz)), rotation=[0, 0 if facing_north else 180, 0]), (sx, sz)


def blocks(stations, fuel_lots):
    """Buildings and parks in the blocks between streets. Blocks that a station or a fuel
    forecourt borders keep a clear pavement side."""
    kids = []
    cells = [(x, z) for x in range(-300, 300, 120) for z in range(-300, 240, 120)]
    parks = {(-240, -60), (60, 60), (180, -180), (-120, 180)}
    for cx, cz in [(x + 60, z + 60) for x, z in cells]:
        half = 60 - ROAD_W / 2 - PAVE - 2
        name = f"Block{cx}_{cz}"
        if (cx, cz) in parks or (cx - 120, cz) in parks:
            if (cx, cz) in parks:
                trees = [tree(f"Tree{k}", cx + stream("tree").uniform(-half + 3, half - 3),
                              cz + stream("tree").uniform(-half + 3, half - 3)) for k in range(14)]
                kids.append(obj(f"Park{cx}_{cz}", children=[
                    box("Lawn", (cx, 0.03, cz), (2 * half, 0.06, 2 * half), "#6aa84fff", castShadows=False),
                    box("Path", (cx, 0.07, cz), (3, 0.02, 2 * half), "#d6c9a8ff", castShadows=False),
                    box("Pond", (cx + half / 2, 0.08, cz - half / 2), (14, 0.02, 10), "#3f82b8ff", castShadows=False),
                ] + trees))
                continue
        houses = []
        kinds = stream("district")
        for k, (ox, oz) in enumerate([(-1, -1), (-1, 1), (1, -1), (1, 1)]):
            kind = building_kind(cx, cz, kinds)
            house, (sx, sz) = building(f"Building{k}", kind, 0, 0, oz > 0)
            # Set back into the block's corner: the front and one side along the pavements.
            house["transform"]["position"] = r2((cx + ox * (half - sx / 2), 0, cz + oz * (half - sz / 2)))
            houses.append(house)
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
    trees = [tree(f"Tree{k}", stream("tree").uniform(-280, 280), stream("tree").uniform(372, 410)) for k in range(30)]
    kids.append(obj("Riverside", children=trees))
    return obj("City", children=kids)


def tree(name, x, z):
    return obj(name, [comp("Model", kind="tree", height=round(stream("tree").uniform(5, 9), 1))], position=r2((x, 0, z)))
