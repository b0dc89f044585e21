#!/usr/bin/env python3
"""Writes the level scene content/scenes/Level.json (the city, the five buses, the ten career
levels and the HUD) and content/roads.json (the road graph, lanes and stations, which the
autopilot plans on). Run from anywhere: tools/scenegen/level.py

Layout, metres, +X east, +Z north, yaw clockwise from +Z:
  a grid of two-way streets every 120 m from -240 to 240 on both axes, 14 m wide, one 3.5 m lane
  each way (right-hand traffic); pavements 5 m wide beyond the kerbs; city blocks of buildings
  and parks between them. North of the grid a river (z 262..338) with two bridges (x = ±120)
  leads to a riverside street at z = 360. Fuel stations sit on forecourts beside the streets.
"""
import json
import math
import os
import random

from buses import BUSES, model_name, vehicle_fields
from traffic import seated_pose
from ui import (BLUE, DIM, GREEN, GREY, INK, PANEL, RED, WHITE, YELLOW, box, button, camera, canvas, comp, fill,
                image, label, obj, panel, rect, ref, sound_manager, write)

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

GRID = [-240, -120, 0, 120, 240]
ROAD_W = 14.0
LANE = 3.5
PAVE = 5.0
RIVER = (262.0, 338.0)
NORTH_Z = 360.0
BUS_Y = 0.42           # the bus's origin (its centre of mass) above the road when it rests on its wheels
ASPHALT = "#3a3d42ff"
PAVEMENT = "#bdb7aaff"
KERB = "#d9d6ceff"
GRASS = "#5f9148ff"
LINE = "#f2f2e6ff"

rng = random.Random(7)


def r2(v):
    return [round(float(x), 3) for x in v]


# ---------------------------------------------------------------- road graph


def build_graph():
    nodes = {}
    for x in GRID:
        for z in GRID:
            nodes[f"{x},{z}"] = (x, z)
    for x in (-120, 120):
        nodes[f"{x},{int(NORTH_Z)}"] = (x, NORTH_Z)
    edges = []
    for i, x in enumerate(GRID):
        for j, z in enumerate(GRID):
            if i + 1 < len(GRID):
                edges.append((f"{x},{z}", f"{GRID[i + 1]},{z}"))
            if j + 1 < len(GRID):
                edges.append((f"{x},{z}", f"{x},{GRID[j + 1]}"))
    edges += [("-120,240", "-120,360"), ("120,240", "120,360"), ("-120,360", "120,360")]
    return nodes, edges


NODES, EDGES = build_graph()


def heading(a, b):
    (ax, az), (bx, bz) = NODES[a], NODES[b]
    return math.degrees(math.atan2(bx - ax, bz - az))


def lane_point(a, b, t):
    """A point on the right-hand lane from node a to node b, t in 0..1 along the street."""
    (ax, az), (bx, bz) = NODES[a], NODES[b]
    yaw = math.radians(heading(a, b))
    rx, rz = math.cos(yaw), -math.sin(yaw)
    return (ax + (bx - ax) * t + rx * LANE, az + (bz - az) * t + rz * LANE)


def length(a, b):
    (ax, az), (bx, bz) = NODES[a], NODES[b]
    return math.hypot(bx - ax, bz - az)


def shortest(a_from, a_to, b_from, b_to):
    """Metres driven from a point on street a_from→a_to to one on b_from→b_to, node to node,
    never turning round (a rough figure for the fuel budget)."""
    import heapq
    adj = {}
    for a, b in EDGES:
        adj.setdefault(a, []).append(b)
        adj.setdefault(b, []).append(a)
    best = {(a_from, a_to): 0.0}
    queue = [(0.0, a_from, a_to)]
    while queue:
        d, prev, node = heapq.heappop(queue)
        if (prev, node) == (b_from, b_to):
            return d
        if d > best.get((prev, node), 1e18):
            continue
        for nxt in adj[node]:
            if nxt == prev:
                continue
            nd = d + length(node, nxt)
            if nd < best.get((node, nxt), 1e18):
                best[(node, nxt)] = nd
                heapq.heappush(queue, (nd, node, nxt))
    return 1e9


# ---------------------------------------------------------------- the city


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
                trees = [obj(f"Tree{k}", [comp("Model", kind="tree", height=round(rng.uniform(5, 9), 1))],
                             position=r2((cx + rng.uniform(-half + 3, half - 3), 0, cz + rng.uniform(-half + 3, half - 3))))
                         for k in range(14)]
                kids.append(obj(f"Park{cx}_{cz}", children=[
                    box("Lawn", (cx, 0.03, cz), (2 * half, 0.06, 2 * half), "#6aa84fff", castShadows=False),
                    box("Path", (cx, 0.07, cz), (3, 0.02, 2 * half), "#d6c9a8ff", castShadows=False),
                    box("Pond", (cx + half / 2, 0.08, cz - half / 2), (14, 0.02, 10), "#3f82b8ff", castShadows=False),
                ] + trees))
                continue
        houses = []
        for k, (ox, oz) in enumerate([(-1, -1), (-1, 1), (1, -1), (1, 1)]):
            sx, sz = rng.uniform(16, 26), rng.uniform(16, 26)
            h = rng.choice([9, 12, 15, 18, 24, 30, 36])
            px = cx + ox * (half - sx / 2)
            pz = cz + oz * (half - sz / 2)
            houses.append(obj(f"Building{k}", [
                comp("Model", kind="building", primary=rng.choice(palette), size=r2((sx, h, sz))),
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
    trees = [obj(f"Tree{k}", [comp("Model", kind="tree", height=round(rng.uniform(5, 9), 1))],
                 position=r2((rng.uniform(-280, 280), 0, rng.uniform(372, 410)))) for k in range(30)]
    kids.append(obj("Riverside", children=trees))
    return obj("City", children=kids)


# ---------------------------------------------------------------- signals and traffic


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


# Blocks that traffic drives round, clockwise (right turns only), and how many cars each.
TRAFFIC_LOOPS = [((-240, -240), (-120, -120), 1), ((0, 0), (120, 120), 1), ((120, -240), (240, -120), 1),
                 ((-120, 120), (0, 240), 1), ((0, -120), (120, 0), 1)]


# Loops that carry the later levels' extra traffic, one car each, in the order levels add them.
EXTRA_LOOPS = [((-240, 0), (-120, 120)), ((120, 120), (240, 240)), ((0, -240), (120, -120)),
               ((-120, -120), (0, 0))]
# Extra cars per level (1-based): the city gets busier as the career goes on.
EXTRA_TRAFFIC = {3: 1, 4: 1, 5: 2, 6: 2, 7: 3, 8: 3, 9: 4, 10: 4}
CAR_COLOURS = ["#2f6fd0ff", "#d0452fff", "#f0f0f0ff", "#3a3a3aff", "#e8c23aff", "#4aa35aff"]


CAR_KINDS = ["car_hatch", "car_saloon", "car_van"]
PEOPLE = ["person_a", "person_b", "person_c"]   # content/models, written by tools/modelgen


def traffic_car(name, loop, c, colour):
    (x0, z0), (x1, z1) = loop
    points = [[x0, 0, z0], [x0, 0, z1], [x1, 0, z1], [x1, 0, z0]]
    return {"template": "TrafficCar", "name": name, "overrides": [
        {"path": "Lane", "fields": {"WaypointPath": {"points": points, "laneOffset": LANE}}},
        # Cars start on the loop's far side (southbound), clear of the buses' start marks.
        {"path": "Car", "transform": {"position": [x1 - LANE, 0, z1 - 30 - 40 * c], "rotation": [0, 180, 0]},
         "fields": {"Model": {"primary": colour, "model": CAR_KINDS[(len(name) + c) % len(CAR_KINDS)]}}},
    ]}


def traffic():
    kids = []
    for i, (a, b, cars) in enumerate(TRAFFIC_LOOPS):
        for c in range(cars):
            kids.append(traffic_car(f"Traffic{i}_{c}", (a, b), c, CAR_COLOURS[(i + c) % len(CAR_COLOURS)]))
    return obj("Traffic", children=kids)


def level_traffic(level_no):
    """The level's own cars on top of the city's: they live in the level's container."""
    return [traffic_car(f"ExtraTraffic{i}", EXTRA_LOOPS[i], 0, CAR_COLOURS[(i + 3) % len(CAR_COLOURS)])
            for i in range(EXTRA_TRAFFIC.get(level_no, 0))]


# Cars parked at the kerb, mid-block, clear of the lanes.
PARKED = [("-120,-240", "-120,-120", 0.62), ("120,-120", "120,0", 0.35), ("-240,0", "-240,120", 0.6),
          ("0,120", "-120,120", 0.7), ("240,-120", "240,0", 0.3), ("-120,0", "0,0", 0.8)]


# Old cars left at the kerb that a careless driver can set on fire by running into them.
DAMAGEABLE = [("0,0", "-120,0", 0.3), ("120,240", "0,240", 0.6)]


def kerb_pose(a, b, t):
    (ax, az), (bx, bz) = NODES[a], NODES[b]
    yaw = math.radians(heading(a, b))
    rx, rz = math.cos(yaw), -math.sin(yaw)
    d = ROAD_W / 2 - 0.75
    p = (ax + (bx - ax) * t + rx * d, 0.05, az + (bz - az) * t + rz * d)
    return {"position": r2(p), "rotation": [0, round(heading(a, b), 2), 0]}


def parked_cars():
    kids = [{"template": "ParkedCar", "name": f"Parked{i}", "transform": kerb_pose(a, b, t)}
            for i, (a, b, t) in enumerate(PARKED)]
    kids += [{"template": "DamageableCar", "name": f"Wreck{i}", "transform": kerb_pose(a, b, t)}
             for i, (a, b, t) in enumerate(DAMAGEABLE)]
    return obj("ParkedCars", children=kids)


# ---------------------------------------------------------------- stations and fuel


STATION_SITES = [
    # (from node, to node): the stop is halfway along that street, on its right-hand kerb.
    ("0,-240", "0,-120"), ("0,-120", "0,0"), ("0,0", "120,0"), ("120,0", "120,120"),
    ("120,120", "0,120"), ("-120,120", "-120,0"), ("-120,0", "-240,0"), ("-240,-120", "-120,-120"),
    ("120,-120", "240,-120"), ("240,0", "240,120"), ("-120,240", "-120,360"), ("120,360", "120,240"),
    ("0,120", "0,240"), ("-240,240", "-120,240"), ("240,-240", "120,-240"), ("-120,-240", "0,-240"),
]


def site_pose(site):
    a, b = site
    x, z = lane_point(a, b, 0.5)
    return (x, z, heading(a, b))


def shelter(name, site):
    x, z, yaw = site_pose(site)
    y = math.radians(yaw)
    rx, rz = math.cos(y), -math.sin(y)
    off = ROAD_W / 2 - LANE + 0.3 + PAVE - 1.2   # from the lane centre to the back of the pavement
    p = (x + rx * off, 0, z + rz * off)
    return obj(name, [], [
        box("Roof", (0, 2.7, 0), (1.8, 0.12, 5), "#2e4053ff"),
        box("Back", (0.8, 1.35, 0), (0.08, 2.5, 5), "#aed6f1aa"),
        box("PostA", (-0.8, 1.3, -2.4), (0.1, 2.6, 0.1), "#566573ff"),
        box("PostB", (-0.8, 1.3, 2.4), (0.1, 2.6, 0.1), "#566573ff"),
        box("Bench", (0.4, 0.45, 0), (0.5, 0.1, 3.5), "#784212ff"),
        box("SignPole", (-1.0, 1.5, -3.2), (0.1, 3.0, 0.1), "#566573ff"),
        box("Sign", (-1.0, 2.8, -3.2), (0.05, 0.6, 0.6), BLUE, emission=BLUE),
    ], position=r2(p), rotation=[0, round(yaw, 2), 0])


FUEL_SITES = [("-240,-240", "-240,-120"), ("240,120", "240,240")]


def fuel_station(name, site, k):
    """A forecourt on the right of a street, off the lane: a driver leaves the street to refuel."""
    a, b = site
    x, z, yaw = site_pose(site)
    y = math.radians(yaw)
    rx, rz = math.cos(y), -math.sin(y)
    off = ROAD_W / 2 - LANE + 0.3 + PAVE + 10   # the forecourt centre, beyond the pavement
    p = (x + rx * off, 0, z + rz * off)
    return obj(name, [], [
        box("Forecourt", (0, 0.02, 0), (20, 0.04, 40), "#4a4e55ff", castShadows=False),
        box("Canopy", (0, 5.2, 0), (12, 0.5, 22), "#c0392bff"),
        box("CanopyPostA", (0, 2.6, -8), (0.5, 5.2, 0.5), "#ecf0f1ff"),
        box("CanopyPostB", (0, 2.6, 8), (0.5, 5.2, 0.5), "#ecf0f1ff"),
        box("PumpA", (3.5, 0.8, -3), (0.8, 1.6, 1.2), "#f4d03fff"),
        box("PumpB", (3.5, 0.8, 3), (0.8, 1.6, 1.2), "#f4d03fff"),
        obj("Shop", [comp("Model", kind="building", primary="#f5f5f5ff", size=[8, 4, 12])], position=(8, 0, 10)),
        obj(f"Pump{k}", [comp("BoxCollider", size=[4, 3, 6], isTrigger=True)], [
            obj("Marker", [fuel_map_icon()]),
        ], position=(0, BUS_Y, 0), tag="pumpparking"),
    ], position=r2(p), rotation=[0, round(yaw, 2), 0])


# ---------------------------------------------------------------- map icons
# The mini-map and the map view draw these; the route's stops carry their place on the route
# (`order`), and the first one still on the map is ringed and labelled as the next stop.


def fuel_map_icon():
    return comp("MapIcon", color="#f39c12ff", size=13, shape="Triangle", label="Fuel")


def stop_map_icon(pickup, stop_no):
    if pickup:
        return comp("MapIcon", color="#2ecc71ff", size=17, shape="Diamond", label="PICK UP", order=stop_no - 1)
    return comp("MapIcon", color="#e74c3cff", size=17, shape="Diamond", label="DROP OFF", order=stop_no - 1)


def bay_map_icon():
    # After the pick-up, which is the only stop of a bay level.
    return comp("MapIcon", color="#f1c40fff", size=17, shape="Square", label="PARK HERE", order=2)


# ---------------------------------------------------------------- passengers, stops and levels

SHIRTS = ["#c0392bff", "#2980b9ff", "#27ae60ff", "#8e44adff", "#f39c12ff", "#16a085ff", "#d35400ff"]
TROUSERS = ["#2c3e50ff", "#34495eff", "#5d4037ff", "#212f3dff"]
WAIT_X = 5.3           # lane centre to the waiting line on the pavement
COCKPIT_EYE = (-0.75, 1.6, 4.5)   # the seated driver's eye in the bus's frame (traffic.py's cockpit)
DOOR = (1.9, 4.75)     # the front door in the bus's frame (x, z), ahead of the front wheels
GROUP_SIZE = 5


def passenger(name, bus, j, waiting=True):
    z = 1.0 + 0.9 * j
    return obj(name, [
        comp("BoxCollider", size=[0.5, 1.7, 0.5], isTrigger=True, center=[0, 0.85, 0]),
        comp("NavAgent", speed=1.6),
        comp("PathMover", path=ref(f"Buses/Bus{bus}/Paths/Path{j}", "WaypointPath")),
        comp("PassengerController", idle=True),
    ], [{"template": "PassengerFigure", "name": "Model", "overrides": [{"path": "", "fields": {"Model": {
        "model": PEOPLE[(bus + j) % len(PEOPLE)], "primary": rng.choice(SHIRTS), "secondary": rng.choice(TROUSERS),
        "height": round(1.62 + 0.05 * ((bus * 3 + j * 7) % 5), 2)}}}]}], position=r2((WAIT_X if waiting else WAIT_X + 3.0, -BUS_Y, z)), rotation=[0, -90, 0],
        tag="passenger")


def approach_hint():
    """"Stop here!" on the screen while the bus runs up to a stop: a zone over the last 25 m of
    lane before the stop zone. It sits under the stop's marker, which goes when the bus pulls
    in, and the hint goes with it."""
    return obj("Approach", [comp("BoxCollider", size=[6, 3, 24], isTrigger=True),
                            comp("ZoneSwitch", target=f"{HUD}/Main/StopHere", restoreOnExit=True)],
               position=(0, 0, -14))


def stop(name, site, pickup, level_no, stop_no, then_bay=None):
    """A station stop. `then_bay`, a street, puts the level's parking bay on that street's lane:
    it appears with the stop's done lamp, so the bay is only there once the stop is made."""
    x, z, yaw = site_pose(site)
    groups = []
    for bus in range(len(BUSES)):
        count = GROUP_SIZE if pickup else 0
        people = [passenger(f"Passenger{j}", bus, j, waiting=pickup) for j in range(count)]
        groups.append(obj(f"Group{bus}", children=people, active=False))
    # Lit when the stop is done: a green lamp on the stop's sign.
    done = [obj("Lamp", [comp("MeshRenderer", mesh="sphere", size=[0.6, 0.6, 0.6], color="#2ecc71ff",
                              emission="#2ecc71ff")],
                position=r2((x + math.cos(math.radians(yaw)) * 5.6, 3.3, z - math.sin(math.radians(yaw)) * 5.6)))]
    if then_bay:
        done += parking_bay(then_bay)
    return obj(name, children=[
        obj("Zone", [comp("BoxCollider", size=[6, 3, 8], isTrigger=True), comp("PassengersPAthSettig")], [
            obj("Marker", [stop_map_icon(pickup, stop_no)], [approach_hint()]),
            obj("passengers", children=groups),
        ], position=r2((x, BUS_Y, z)), rotation=[0, round(yaw, 2), 0], tag="parking"),
        obj("Done", children=done, active=False),
    ])


def parking_bay(street):
    """The bay on the lane halfway along `street`, its map marker, and the zone over it that
    shows the bay's bar while the bus is on it."""
    x, z, yaw = site_pose(street)
    pose = {"position": r2((x, 0, z)), "rotation": [0, round(yaw, 2), 0]}
    return [
        {"template": "ParkingBay", "name": "Bay", "transform": pose},
        obj("BayMarker", [bay_map_icon()], position=r2((x, 0, z))),
        obj("BayArea", [comp("BoxCollider", size=[5, 3, 18], isTrigger=True),
                        comp("ZoneSwitch", target="BayHud/BayPanel", restoreOnExit=True)],
            position=r2((x, 1.5, z)), rotation=[0, round(yaw, 2), 0]),
    ]


OBJECTIVES = [
    "Pick up the passengers at the stop ahead and take them to the next stop up the street.",
    "Collect the waiting passengers and drive them across the town centre.",
    "Pick up the commuters and bring them to their office block.",
    "Take the morning crowd from one side of town to the other.",
    "Pick up the shoppers and drive them to the market stop.",
    "Pick up the passengers, then park the bus in the marked bay: all four corners inside the lines.",
    "A long run: watch your fuel and mind the lights.",
    "A cross-town run, then into the bay at the other corner of the city.",
    "Cross the river and bring the riverside crowd into town.",
    "The long route: the whole city in one tank, and a bay to finish. Drive carefully.",
]


def directed_streets():
    return [(a, b) for a, b in EDGES] + [(b, a) for a, b in EDGES]


def plan_levels():
    """Ten levels whose routes lengthen: level 1 is the stop ahead and the next one up the same
    avenue; the others are picked for a route close to a target that grows by about 190 m a
    level, with the pick-up never on the start street and never the last level's."""
    levels = [(("0,-240", "0,-120"), 0, 1, OBJECTIVES[0])]
    pick_rng = random.Random(3)
    starts = directed_streets()
    used = {0}
    for k in range(1, 10):
        target = 420 + 190 * k
        best = None
        for start in starts:
            if start[1] in ("-120,360", "120,360") or start[0] in ("-120,360", "120,360"):
                continue
            for p, ps in enumerate(STATION_SITES):
                if p in used or ps == start:
                    continue
                first = shortest(start[0], start[1], ps[0], ps[1])
                if first < 120 or first > 0.45 * target:
                    continue
                for d, ds in enumerate(STATION_SITES):
                    if d == p:
                        continue
                    total = first + shortest(ps[0], ps[1], ds[0], ds[1])
                    score = abs(total - target) + pick_rng.random() * 30
                    if best is None or score < best[0]:
                        best = (score, start, p, d)
        _, start, p, d = best
        used.add(p)
        levels.append((start, p, d, OBJECTIVES[k]))
    return levels


LEVELS = plan_levels()


def route_metres(level):
    start, pick, drop = level[0], STATION_SITES[level[1]], STATION_SITES[level[2]]
    d1 = shortest(start[0], start[1], pick[0], pick[1])
    d2 = shortest(pick[0], pick[1], drop[0], drop[1])
    return d1 + d2


def levels_min():
    """Minutes of fuel per level: the route at a careful 7 m/s plus a minute of stops, with a
    margin that shrinks from twice that time at level 1 to 1.4 times at level 10."""
    out = []
    for k, level in enumerate(LEVELS):
        seconds = route_metres(level) / 7.0 + 60.0
        margin = 2.0 - 0.6 * k / (len(LEVELS) - 1)
        out.append(max(2.0, math.ceil(seconds * margin / 30.0) / 2.0))
    return out


def start_mark(name, street):
    a, b = street
    x, z = lane_point(a, b, 0.0)
    yaw = math.radians(heading(a, b))
    along = ROAD_W / 2 + 10
    return obj(name, children=[obj("Start", position=r2((x + math.sin(yaw) * along, BUS_Y, z + math.cos(yaw) * along)),
                                   rotation=[0, round(math.degrees(yaw), 2), 0])])


def roadside_street(start, route):
    """The street of the level's route, other than the start street, where its roadside
    passengers wait: the pick-up's (level 1 picks up on its start street: then the drop-off's)."""
    for street in route:
        if tuple(street) != tuple(start) and tuple(street) != tuple(reversed(start)):
            return street
    raise ValueError(f"no street of the route {route} is away from the start {start}")


def roadside(k, start, route):
    """A roadside passenger or two who come to the bus and pay their fare, and coins on the start
    street's lane. The passengers wait on the route away from the start and only come out when
    the bus drives up their street (a zone on its lane before them shows them): a bus that stands
    at its start mark never meets them, so restarting the level does not pay their fares again."""
    a, b = roadside_street(start, route)
    yaw = math.radians(heading(a, b))
    rx, rz = math.cos(yaw), -math.sin(yaw)
    people = []
    for i in range(1 + k % 2):
        x, z = lane_point(a, b, 0.2 + 0.08 * i)
        off = ROAD_W / 2 - LANE + 2.5
        people.append({"template": "RoadsidePassenger", "name": f"Roadside{i}",
                       "transform": {"position": r2((x + rx * off, 0, z + rz * off)),
                                     "rotation": [0, round(heading(a, b) - 90, 2), 0]},
                       "overrides": [{"path": "Walker", "fields": {"characterMovement": {
                           "cashtext": ref(f"{HUD}/Main/CashPanel/Cash", "Text")}}}]})
    zx, zz = lane_point(a, b, 0.15)
    out = [obj("Roadside", children=people, active=False),
           obj("RoadsideZone", [comp("BoxCollider", size=[ROAD_W, 4, 0.25 * length(a, b)], isTrigger=True),
                                comp("ZoneSwitch", target=f"Levels/Level{k + 1}/Roadside")],
               position=r2((zx - rx * LANE, 2.0, zz - rz * LANE)), rotation=[0, round(heading(a, b), 2), 0])]
    sa, sb = start
    for i in range(4):
        x, z = lane_point(sa, sb, 0.45 + 0.08 * i)
        out.append({"template": "Coin", "name": f"Coin{i}", "transform": {"position": r2((x, 0, z))}})
    return out


# Roadworks that close a street for a level: touching the barrier fails the level ("over").
ROADWORKS = {8: ("-240,120", "-240,240"), 9: ("240,-240", "240,-120")}


def roadworks(k):
    if k not in ROADWORKS:
        return []
    a, b = ROADWORKS[k]
    (ax, az), (bx, bz) = NODES[a], NODES[b]
    x, z = (ax + bx) / 2, (az + bz) / 2
    yaw = heading(a, b)
    return [obj("Roadworks", [], [
        obj("Barrier", [comp("MeshRenderer", mesh="box", size=[ROAD_W, 1.1, 0.5], color="#e74c3cff"),
                        comp("BoxCollider", size=[ROAD_W, 1.1, 0.5])], position=(0, 0.55, 0), tag="over"),
        box("StripeA", (-3.5, 0.6, -0.26), (2.0, 0.35, 0.02), "#f5f6faff"),
        box("StripeB", (3.5, 0.6, -0.26), (2.0, 0.35, 0.02), "#f5f6faff"),
        box("LampA", (-6.5, 1.3, 0), (0.3, 0.3, 0.3), "#f39c12ff", emission="#f39c12ff"),
        box("LampB", (6.5, 1.3, 0), (0.3, 0.3, 0.3), "#f39c12ff", emission="#f39c12ff"),
    ], position=r2((x, 0, z)), rotation=[0, round(yaw, 2), 0])]


# Levels (1-based) that end in a parking bay on the drop-off street instead of at a stop.
BAY_LEVELS = {6, 8, 10}


def level_containers():
    kids = []
    for k, (start, pick, drop, line) in enumerate(LEVELS):
        objective = comp("LevelObjective", line=line, target=ref(f"{HUD}/Dialogs/Objective/Box/Line", "Text"))
        if k + 1 in BAY_LEVELS:
            stops = [stop("Stop1", STATION_SITES[pick], True, k + 1, 1, then_bay=STATION_SITES[drop])]
        else:
            stops = [stop("Stop1", STATION_SITES[pick], True, k + 1, 1),
                     stop("Stop2", STATION_SITES[drop], False, k + 1, 2)]
        kids.append(obj(f"Level{k + 1}", [objective],
                        children=stops + roadside(k, start, [STATION_SITES[pick], STATION_SITES[drop]]) + roadworks(k) + level_traffic(k + 1), active=False))
    return kids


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


# ---------------------------------------------------------------- buses


def door(name, z):
    """A glazed door leaf in the body's opening (the bus model's door_front / door_rear) that
    swings outwards and slides back along the body: "dooropen"/"doorclose"."""
    hinge = f"Buses/BUS/Doors/{name}/Leaf"
    shut, out, back = f"1.27,1.1,{round(z, 3)}", f"1.45,1.1,{round(z, 3)}", f"1.45,1.1,{round(z - 1.1, 3)}"
    return obj(name, children=[obj("Leaf", [
        comp("MeshRenderer", mesh="box", size=[0.05, 2.3, 1.15], color="#22313fb0"),
        comp("Animator", parameters=["dooropen", "doorclose"],
             states=["closed 0", "opening 0.8", "open 0", "closing 0.8"],
             transitions=["closed -> opening dooropen !doorclose", "opening -> open exit",
                          "open -> closing doorclose !dooropen", "closing -> closed exit",
                          "opening -> closing doorclose !dooropen", "closing -> opening dooropen !doorclose"],
             bones=[hinge],
             tracks=[f"opening 0 position 0:{shut} 0.3:{out} 0.8:{back}",
                     f"open 0 position 0:{back}",
                     f"closing 0 position 0:{back} 0.5:{out} 0.8:{shut}",
                     f"closed 0 position 0:{shut}"]),
    ], position=(1.27, 1.1, z))])


def bus(i, table):
    path = f"Buses/Bus{i}"
    paths = []
    for j in range(GROUP_SIZE):
        z = 1.0 + 0.9 * j
        # The window seats of the rows ahead of the rear door (tools/modelgen's bus layout).
        seat_z = 3.2 - 0.85 * j
        seat_x = -0.85 if j % 2 else 0.85
        paths.append(obj(f"Path{j}", [comp("WaypointPath",
                                           points=[r2((WAIT_X, -BUS_Y, z)), r2((DOOR[0] + 0.4, -BUS_Y, DOOR[1])),
                                                   r2((seat_x, -BUS_Y + 0.35, seat_z))],
                                           events=["2:SitNow", "0:StopAndTurnArround"])]))
    doors = [door("DoorFront", DOOR[1]), door("DoorRear", -1.5)]
    for d in doors:
        d["children"][0]["components"][1]["fields"]["bones"] = [f"{path}/Doors/{d['name']}/Leaf"]
    vf = vehicle_fields(table)
    vf.update(frontAxle=3.6, rearAxle=-3.0, track=2.1, wheelRadius=0.5,
              wheelNames=["wheel_front_left", "wheel_front_right", "wheel_rear_left", "wheel_rear_right"])
    cams = [
        obj("DoorCam", [comp("Camera", fieldOfView=55, depth=2), comp("AudioListener")], position=(5.5, 2.2, 8.5),
            rotation=[12, -140, 0], active=False),
        obj("FixedCam", [comp("Camera", fieldOfView=60, depth=2), comp("AudioListener")], position=COCKPIT_EYE,
            rotation=[8, 0, 0], active=False),
        obj("FollowBack", position=(0, 1.0, 0)),
        obj("FollowHigh", position=(0, 3.0, 0)),
    ]
    return obj(f"Bus{i}", [
        comp("Rigidbody"),
        comp("VehicleController", **vf),
        comp("BusWorking", camcontrol=ref("Hud/Cameras", "CameraController"), doors=f"{path}/Doors",
             parkingbar=f"{HUD}/Main/ParkingBar", vehicleControls=f"{HUD}/Main/VehicleControls",
             gamecond=ref("LevelEnd", "GameCompleteScript"), TurnArround="Overlay/TurnAround",
             fuelBars=f"{HUD}/Main/FuelPanel", time=ref("Hud/Timer", "TimeerScript"),
             SpeedUppassengers=f"{HUD}/Main/SpeedUp", MiniMap=f"{HUD}/Main/MiniMapPanel",
             sound=ref("SoundManager", "SoundManager"),
             levelFailReason=ref(f"{HUD}/Dialogs/FailDialog/Box/Reason", "Text"),
             StopHereText=ref(f"{HUD}/Main/StopHere", "Text"), fadingEffect="Overlay/Fade"),
        comp("VehicleStandardInput", steerWheel=ref(f"{HUD}/Main/VehicleControls/SteeringWheel", "SteeringWheel"),
             gyroInput=ref(f"{path}/Gyro", "MobileController")),
        comp("RigidbodyPause"),
        comp("VehicleEngineAudio"),
        comp("checkparking", parkingbar="BayHud/BayPanel/Bar", controls=f"{HUD}/Main/VehicleControls",
             gamecond=ref("LevelEnd", "GameCompleteScript"), campos=ref("Hud/Cameras", "CameraController"),
             controllers=ref("Hud/Panel", "GameControl")),
        comp("SpeedoMeterWorking", needleSprite=ref(f"{HUD}/Main/VehicleControls/Speedometer/Needle", "Image"),
             sppedText=ref(f"{HUD}/Main/VehicleControls/Speedometer/Speed", "Text")),
    ], [
        obj("Body", [comp("Model", model=model_name(table))],
            position=(0, -BUS_Y + 0.02, 0)),
        obj("Shell", [comp("BoxCollider", size=[2.5, 2.6, 11.5])], position=(0, 1.4, 0)),
        obj("DoorSensor", [comp("BoxCollider", size=[1.4, 2.0, 1.6], isTrigger=True)], position=(DOOR[0], 0.1, DOOR[1])),
        obj("Doors", children=doors),
        obj("passengers"),
        obj("campos", children=cams),
        obj("backlights", [], [
            box("Left", (-0.9, 0.1, -6.02), (0.4, 0.25, 0.05), "#ff2a1aff", emission="#ff2a1aff"),
            box("Right", (0.9, 0.1, -6.02), (0.4, 0.25, 0.05), "#ff2a1aff", emission="#ff2a1aff"),
        ], active=False),
        obj("carsignals", children=[
            obj("Right", children=[box("Front", (1.2, 0.0, 6.02), (0.25, 0.2, 0.05), "#ffa41bff", emission="#ffa41bff"),
                                   box("Back", (1.2, 0.4, -6.02), (0.25, 0.2, 0.05), "#ffa41bff", emission="#ffa41bff")],
                active=False),
            obj("Left", children=[box("Front", (-1.2, 0.0, 6.02), (0.25, 0.2, 0.05), "#ffa41bff", emission="#ffa41bff"),
                                  box("Back", (-1.2, 0.4, -6.02), (0.25, 0.2, 0.05), "#ffa41bff", emission="#ffa41bff")],
                active=False),
        ]),
        obj("Paths", children=paths),
        # Shown when the bus has parked in a bay: the passengers it carried, in the rear seats.
        obj("Passenger", children=[obj(f"Seated{j}", [comp("Model", model=PEOPLE[j % len(PEOPLE)], primary=SHIRTS[j % len(SHIRTS)],
                                                           secondary=TROUSERS[j % len(TROUSERS)]), seated_pose()],
                                       position=r2((-0.85 if j % 2 else 0.85, -0.47, -3.6 - 0.85 * (j // 2))),
                                       active=False) for j in range(4)]),
        obj("Gyro", [comp("MobileController")]),
        {"template": "BusCockpit", "name": "Cockpit"},
    ], active=False)


# ---------------------------------------------------------------- HUD

HUD = "Hud/Canvas"   # the control panel's canvas, from the LevelHud template


def hud():
    """The level's control panel, HUD and dialogs: the shared template, bound to this scene."""
    return {"template": "LevelHud", "name": "Hud", "overrides": [
        {"path": "Panel", "fields": {"GameControl": {"sound": ref("SoundManager", "SoundManager")}}},
        {"path": "Timer", "fields": {"TimeerScript": {"gamecond": ref("LevelEnd", "GameCompleteScript"),
                                                      "levelsMin": levels_min()}}},
        {"path": "Cameras", "fields": {"CameraController": {"smooth": ref("FollowCamera", "SmoothFollow1"),
                                                            "chaseCam": ref("MainCamera", "ChaseCamera")}}},
        {"path": "Map", "fields": {"MapManager": {"MainCamera": "MainCamera"}}},
    ]}


def bay_hud():
    """The bay's bar, filling while all four corners of the bus are inside the lines. Its canvas
    sorts under the control panel's, so the level's dialogs cover it."""
    return obj("BayHud", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortOrder=-1)], [
        panel("BayPanel", rect((0.5, 0.5), (0, 150), (420, 84)), children=[
            label("Line", "Park inside the lines and hold still", rect((0.5, 1), (0, -20), (400, 30)), 22),
            panel("Track", rect((0.5, 0), (0, 22), (380, 22)), "#0b1018cc", radius=10),
            obj("Bar", [rect((0.5, 0), (0, 22), (380, 22)),
                        image("#f1c40fff", radius=10, fillMethod="Horizontal", fillAmount=0, raycastTarget=False)]),
        ], active=False),
    ])


def overlay():
    """What the level shows over the panel: the stop's fade, the turn-round hint, the frame time."""
    return obj("Overlay", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortOrder=5)], [
        label("TurnAround", "Wrong way! Turn around", rect((0.5, 0.65), size=(600, 40)), 30, RED, active=False),
        label("Fps", "", rect((0, 0), (90, 14), (180, 24)), 14, "#ffffffaa"),
        obj("Fade", [fill(), image("#00000000", shape="Rectangle", raycastTarget=False),
                     comp("ClipAnimation", clips=["fade 1.2"],
                          tracks=["fade 0 Image.color 0:0,0,0,0 0.5:0,0,0,0.85 1.2:0,0,0,0"],
                          bones=["Overlay/Fade"])]),
    ])


# ---------------------------------------------------------------- the scene


def level_scene():
    mins = levels_min()
    objective_lines = [lv[3] for lv in LEVELS]
    shelters = [shelter(f"Shelter{k}", s) for k, s in enumerate(STATION_SITES)]
    fuels = [fuel_station(f"FuelStation{k}", s, k) for k, s in enumerate(FUEL_SITES)]
    scene = [
        obj("Sun", [comp("Light", intensity=1.05, shadows=True, ambientSky="#a9c8e8ff", ambientGround="#6b6a55ff")],
            rotation=[52, -35, 0]),
        obj("Constants", [comp("Constants")]),
        ground(),
        streets(),
        river(),
        bridge("BridgeWest", -120),
        bridge("BridgeEast", 120),
        blocks(STATION_SITES, FUEL_SITES),
        obj("Stations", children=shelters),
        intersections(),
        traffic(),
        parked_cars(),
        obj("FuelStations", children=fuels),
        edge_hints(),
        world_edges(),
        obj("MainCamera", [comp("Camera", fieldOfView=60, farClipPlane=700, depth=0, clearFlags="sky", backgroundColor="#8fc3e8ff"),
                           comp("ChaseCamera", distance=16, height=6, lookHeight=2.0, cockpitOffset=list(COCKPIT_EYE)),
                           # The ears of the level: placed sounds (traffic) fade with distance from the view
                           # in use, the most recently switched on of the driving cameras.
                           comp("AudioListener")], position=(0, 8, -20)),
        obj("FollowCamera", [comp("Camera", fieldOfView=60, farClipPlane=700, depth=1), comp("AudioListener"),
                             comp("SmoothFollow1", cameraSwitchView=["Buses/Bus0/campos/FollowBack"])],
            active=False),
        sound_manager("", ("radio1", "radio2", "radio3")),
        hud(),
        overlay(),
        bay_hud(),
        obj("FPS", [comp("FPSDisplay", fpsText=ref("Overlay/Fps", "Text"))]),
        obj("LevelEnd", [comp("GameCompleteScript", LevelCompDialog=f"{HUD}/Dialogs/CompleteDialog",
                              LevelFailDialog=f"{HUD}/Dialogs/FailDialog", sound=ref("SoundManager", "SoundManager"),
                              TotalCash=ref(f"{HUD}/Dialogs/CompleteDialog/Box/TotalCash", "Text"),
                              rewardText=ref(f"{HUD}/Dialogs/CompleteDialog/Box/Line", "Text"),
                              cashtext=ref(f"{HUD}/Main/CashPanel/Cash", "Text"))]),
        obj("Levels", [comp("LevelManager", objectivedialoge=f"{HUD}/Dialogs/Objective",
                            cashtext=ref(f"{HUD}/Main/CashPanel/Cash", "Text"))], level_containers()),
        obj("StartMarks", children=[start_mark(f"Marks{k + 1}", lv[0]) for k, lv in enumerate(LEVELS)]),
        obj("Buses", [comp("VehicleManager", campos=ref("Hud/Cameras", "CameraController"),
                           controls=ref("Hud/Panel", "GameControl"), miniMap=ref("Hud/Map", "MiniMap"),
                           levels="StartMarks")], [bus(i, b) for i, b in enumerate(BUSES)]),
    ]
    return scene, mins, objective_lines


def roads_json(mins):
    return {
        "laneOffset": LANE,
        "roadWidth": ROAD_W,
        "nodes": {k: list(v) for k, v in NODES.items()},
        "edges": [list(e) for e in EDGES],
        "levels": [{"start": list(lv[0]), "stops": [list(STATION_SITES[lv[1]]), list(STATION_SITES[lv[2]])],
                    "closed": [list(ROADWORKS[k])] if k in ROADWORKS else [],
                    "bay": k + 1 in BAY_LEVELS,
                    "minutes": mins[k], "metres": round(route_metres(lv))} for k, lv in enumerate(LEVELS)],
        "fuel": [list(s) for s in FUEL_SITES],
    }


def main():
    for k, street in ROADWORKS.items():
        start, pick, drop, _ = LEVELS[k]
        used = {tuple(start), STATION_SITES[pick], STATION_SITES[drop]}
        assert tuple(street) not in used and tuple(reversed(street)) not in used, f"level {k + 1} closes its own street"
    scene, mins, lines = level_scene()
    write(os.path.join(CONTENT, "scenes", "Level.json"), scene)
    with open(os.path.join(CONTENT, "roads.json"), "w") as f:
        json.dump(roads_json(mins), f, indent=1)
        f.write("\n")
    for k, lv in enumerate(LEVELS):
        print(f"level {k + 1}: {round(route_metres(lv))} m, {mins[k]} min")


if __name__ == "__main__":
    main()
