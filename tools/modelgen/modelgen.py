#!/usr/bin/env python3
"""Writes the game's vehicle and people models as glTF binaries into content/models/ (or the
folder given): the five buses (tools/scenegen/buses.py), three kinds of car and three people.
Deterministic: the same sources write the same bytes (the build's drift check compares).
Usage: tools/modelgen/modelgen.py [OUT_DIR]; with --check it writes into a temporary folder
and exits 1, naming the files, when content/models differs from what it writes.

Part names are what game code and animations find: a bus has "body", "roof", "stripe",
"window_left", "window_right", "windshield", "rear_window", "door_front" and "door_rear" (the
openings), the four wheels "wheel_front_left" ... "wheel_rear_right" (pivots at the axle),
"headlights", "taillights", and the switched lamps "brake_lights", "indicator_left",
"indicator_right", "hazard_lights" (off until switched on), with "seats", "mirror_left",
"mirror_right" and "destination_sign". A person has "torso", "head", "arm_left", "arm_right"
(pivots at the shoulder) and "leg_left", "leg_right" (pivots at the hip, each with a "knee"
pivot). Materials "primary" and "secondary" take a placed model's colours."""
import filecmp
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scenegen"))

from gltf import Mesh, Node, hex_colour, write_glb  # noqa: E402
from buses import BUSES, model_name  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "content", "models")

# Parts that no one would miss in the shadow pass ("shadow": False): what sits inside a body or
# inside a larger part's shadow.
COMMON = {
    "glass": {"color": (0.16, 0.22, 0.28, 0.38)},
    "glass_dark": {"color": (0.08, 0.1, 0.13, 0.55)},
    "car_glass": {"color": (0.1, 0.13, 0.17, 1.0)},
    "tyre": {"color": (0.07, 0.07, 0.08, 1.0)},
    "hub": {"color": (0.62, 0.63, 0.66, 1.0), "shadow": False},
    "trim": {"color": (0.13, 0.14, 0.16, 1.0), "shadow": False},
    "interior": {"color": (0.42, 0.43, 0.45, 1.0), "shadow": False},
    "floor": {"color": (0.25, 0.26, 0.28, 1.0), "shadow": False},
    "seat": {"color": (0.2, 0.32, 0.55, 1.0), "shadow": False},
    "mirror": {"color": (0.55, 0.62, 0.7, 1.0), "shadow": False},
    "headlight": {"color": (0.9, 0.88, 0.8, 1.0), "emissive": (1.0, 0.95, 0.8)},
    "taillight": {"color": (0.5, 0.05, 0.05, 1.0), "emissive": (0.7, 0.05, 0.04)},
    "brake": {"color": (0.6, 0.05, 0.05, 1.0), "emissive": (1.0, 0.1, 0.08)},
    "amber": {"color": (0.6, 0.35, 0.05, 1.0), "emissive": (1.0, 0.55, 0.05)},
    "sign": {"color": (0.05, 0.05, 0.05, 1.0), "emissive": (1.0, 0.62, 0.08)},
}


# ---- wheels and lamps ---------------------------------------------------------------------

def wheel(name, at, diameter, width, outward):
    """A pivot at the axle centre: tyre, and on the outer side a hub with two spokes that show
    it turn (a child, turned to face outwards, so all four wheels share their meshes)."""
    pivot = Node(name, at)
    pivot.mesh("tyre").cylinder_x((0, 0, 0), diameter, width, 14)
    hub = pivot.child(Node("hub", (outward * (width / 2 + 0.01), 0, 0), yaw=0 if outward > 0 else 180))
    hub.mesh("hub").cylinder_x((0, 0, 0), diameter * 0.56, 0.02, 10)
    spokes = hub.mesh("trim")
    spokes.box((0.012, 0, 0), (0.012, diameter * 0.5, diameter * 0.08))
    spokes.box((0.012, 0, 0), (0.012, diameter * 0.08, diameter * 0.5))
    return pivot


def lamp_pair(name, x, y, z, size, material, active=True, names=("left", "right")):
    """Two lamps at (±x, y, z); each node is placed there, so both share one mesh."""
    group = Node(name, active=active)
    for label, side in zip(names, (-1, 1)):
        group.child(Node(label, (side * x, y, z))).mesh(material).box((0, 0, 0), size)
    return group


def lamp(name, at, size, material):
    node = Node(name, at)
    node.mesh(material).box((0, 0, 0), size)
    return node


# ---- buses --------------------------------------------------------------------------------

# How the five buses differ beyond their colours: roof, windows, livery and what sits on top.
STYLES = {
    "City Classic": {"height": 3.2, "roof_r": 0.35, "windows": "panes", "livery": "stripe", "pod": None},
    "Metro Blue": {"height": 3.1, "roof_r": 0.55, "windows": "band", "livery": "skirt", "pod": "rear"},
    "Green Line": {"height": 3.2, "roof_r": 0.4, "windows": "panes", "livery": "swoosh", "pod": "front"},
    "Express Red": {"height": 3.35, "roof_r": 0.3, "windows": "band", "livery": "twotone", "pod": "long"},
    "Night Liner": {"height": 3.25, "roof_r": 0.15, "windows": "tinted", "livery": "top", "pod": None},
}

L, W = 12.0, 2.55
HL, HW = L / 2, W / 2
SKIRT = 0.32            # the body's lower edge above the road
FLOOR = 0.35            # the floor's top, inside
SILL = 1.25             # the side windows' lower edge
FRONT_AXLE, REAR_AXLE, TRACK, WHEEL_D = 3.6, -3.0, 2.1, 1.0   # as the level's vehicle rig has them
ARCH = 0.64             # half the wheel arch's length
ARCH_TOP = 1.12
DOORS = {"door_front": (4.15, 5.35), "door_rear": (-2.1, -0.9)}   # openings on the right (+X), z ranges


def spans(z0, z1, holes):
    """[z0, z1] without the (a, b) holes, as a list of spans."""
    out, at = [], z0
    for a, b in sorted(holes):
        if b <= at or a >= z1:
            continue
        if a > at:
            out.append((at, a))
        at = max(at, b)
    if at < z1:
        out.append((at, z1))
    return out


def side_wall(mesh, side, y0, y1, holes):
    x = side * (HW - 0.03)
    for a, b in spans(-HL, HL, holes):
        mesh.box((x, (y0 + y1) / 2, (a + b) / 2), (0.06, y1 - y0, b - a))


def bus_model(bus):
    style = STYLES[bus["name"]]
    H = style["height"]
    r = style["roof_r"]
    win_top = H - 0.5
    eave = H - r
    root = Node("Bus", extras={"height": H})
    body = root.child(Node("body"))
    paint = body.mesh("primary")
    arches = [(z - ARCH, z + ARCH) for z in (FRONT_AXLE, REAR_AXLE)]
    for side in (-1, 1):
        doors = list(DOORS.values()) if side > 0 else []
        side_wall(paint, side, SKIRT, ARCH_TOP, arches + doors)
        side_wall(paint, side, ARCH_TOP, SILL, doors)
        side_wall(paint, side, win_top, eave, [])
        # Window pillars: narrow posts between panes (or the band's few, on the smooth styles).
        step = 1.3 if style["windows"] == "panes" else 3.2
        z = -HL + 0.05
        while z <= HL - 0.05:
            if not any(a - 0.05 <= z <= b + 0.05 for a, b in (doors if side > 0 else [])):
                paint.box((side * (HW - 0.03), (SILL + win_top) / 2, z), (0.07, win_top - SILL, 0.1))
            z += step
        # Door frames: posts either side of each opening, full height, and the lintel.
        if side > 0:
            for a, b in doors:
                for zz in (a, b):
                    paint.box((HW - 0.03, (SKIRT + win_top) / 2, zz), (0.07, win_top - SKIRT, 0.08))
        # Arch linings: dark wells round the tops of the wheels.
        for a, b in arches:
            well = body.mesh("trim")
            well.box((side * (HW - 0.25), ARCH_TOP - 0.03, (a + b) / 2), (0.44, 0.06, b - a))
            well.box((side * (HW - 0.47), (SKIRT + ARCH_TOP) / 2, (a + b) / 2), (0.04, ARCH_TOP - SKIRT, b - a))
    # Front: the lower panel under the windscreen, the header with the sign, the A-pillars.
    paint.box((0, (SKIRT + SILL) / 2, HL - 0.03), (W, SILL - SKIRT, 0.06))
    paint.box((0, (win_top + 0.15 + eave) / 2, HL - 0.03), (W, eave - win_top - 0.15, 0.06))
    for side in (-1, 1):
        paint.box((side * (HW - 0.05), (SILL + win_top + 0.15) / 2, HL - 0.05), (0.1, win_top + 0.15 - SILL, 0.1))
    body.mesh("trim").box((0, SKIRT + 0.12, HL + 0.04), (W + 0.02, 0.24, 0.1))       # bumper
    body.mesh("trim").box((0, SKIRT + 0.12, -HL - 0.04), (W + 0.02, 0.24, 0.1))
    # Rear: panel, window, header.
    rear_sill = 1.6
    paint.box((0, (SKIRT + rear_sill) / 2, -HL + 0.03), (W, rear_sill - SKIRT, 0.06))
    paint.box((0, (win_top + eave) / 2, -HL + 0.03), (W, eave - win_top, 0.06))
    for side in (-1, 1):
        paint.box((side * (HW - 0.2), (rear_sill + win_top) / 2, -HL + 0.03), (0.4, win_top - rear_sill, 0.06))
    # Inside: floor, ceiling, the walls' inner faces come from the panels' own boxes.
    body.mesh("floor").box((0, (SKIRT + FLOOR) / 2, 0), (W - 0.12, FLOOR - SKIRT, L - 0.12))
    # Roof: rounded edges from the eaves to the top, a closed shell.
    roof = root.child(Node("roof"))
    outline = [(-HW, eave - 0.06)]
    for i in range(5):
        t = math.pi / 2 * i / 4
        outline.append((-HW + r - r * math.cos(t), eave + r * math.sin(t)))
    for i in range(5):
        t = math.pi / 2 * (4 - i) / 4
        outline.append((HW - r + r * math.cos(t), eave + r * math.sin(t)))
    outline.append((HW, eave - 0.06))
    roof.mesh("primary" if style["livery"] != "top" else "secondary").prism_z(outline, -HL, HL)
    pods = {"rear": (-4.8, -1.6), "front": (1.0, 3.8), "long": (-5.0, 3.5)}
    if style["pod"]:
        a, b = pods[style["pod"]]
        roof.mesh("trim" if style["pod"] != "long" else "primary").box((0, H + 0.12, (a + b) / 2), (1.7, 0.24, b - a))
    # Livery: the second colour, laid just outside the panels.
    stripe = root.child(Node("stripe")).mesh("secondary")
    livery = style["livery"]
    for side in (-1, 1):
        x = side * (HW + 0.005)
        doors = list(DOORS.values()) if side > 0 else []
        if livery == "stripe":
            for a, b in spans(-HL, HL, doors):
                stripe.box((x, 1.0, (a + b) / 2), (0.02, 0.22, b - a))
        elif livery == "skirt":
            for a, b in spans(-HL, HL, arches + doors):
                stripe.box((x, (SKIRT + 0.75) / 2, (a + b) / 2), (0.02, 0.75 - SKIRT, b - a))
        elif livery == "twotone":
            for a, b in spans(-HL, HL, doors):
                stripe.box((x, (win_top + eave) / 2, (a + b) / 2), (0.02, eave - win_top, b - a))
                stripe.box((x, 0.95, (a + b) / 2), (0.02, 0.1, b - a))
        elif livery == "swoosh":
            # Three steps rising toward the rear: a sweep that reads at a distance.
            for k, (a, b) in enumerate(((1.5, 5.9), (-2.9, 1.5), (-5.9, -2.9))):
                for c, d in spans(a, b, doors):
                    stripe.box((x, 0.8 + 0.14 * k, (c + d) / 2), (0.02, 0.2 + 0.1 * k, d - c))
        elif livery == "top":
            stripe.box((x, (win_top + eave) / 2, 0), (0.02, eave - win_top, L))
    stripe.box((0, 1.0 if livery != "skirt" else 0.55, HL + 0.005), (W - 0.3, 0.12, 0.02))
    # Glass.
    glass = "glass_dark" if style["windows"] == "tinted" else "glass"
    for side, name in ((-1, "window_left"), (1, "window_right")):
        pane = root.child(Node(name)).mesh(glass)
        x = side * (HW - 0.035)
        for a, b in spans(-HL + 0.1, HL - 0.1, list(DOORS.values()) if side > 0 else []):
            pane.pane((x, SILL, a), (x, SILL, b), (x, win_top, b), (x, win_top, a), (side, 0, 0))
    ws = root.child(Node("windshield")).mesh(glass if glass == "glass" else "glass")
    z = HL - 0.04
    ws.pane((HW - 0.1, SILL, z), (-HW + 0.1, SILL, z), (-HW + 0.1, win_top + 0.15, z), (HW - 0.1, win_top + 0.15, z),
            (0, 0, 1))
    rw = root.child(Node("rear_window")).mesh(glass)
    z = -HL + 0.04
    rw.pane((-HW + 0.4, rear_sill, z), (HW - 0.4, rear_sill, z), (HW - 0.4, win_top, z), (-HW + 0.4, win_top, z),
            (0, 0, -1))
    # Door openings: named frames the level's moving leaves close.
    for name, (a, b) in DOORS.items():
        door = root.child(Node(name, (HW, SKIRT, a)))
        door.mesh("trim").box((-0.04, win_top - SKIRT - 0.04, (b - a) / 2), (0.08, 0.08, b - a))
        door.mesh("floor").box((-0.3, 0.0, (b - a) / 2), (0.5, 0.06, b - a))   # the step
    # Seats: pairs down both sides behind the front door, the driver's seat at the front left.
    seats = root.child(Node("seats"))
    cushion = seats.mesh("seat")
    z = 3.2
    while z > -HL + 0.9:
        for x in (-0.85, -0.4, 0.4, 0.85):
            if -2.25 < z < -0.75 and x > 0:
                continue   # the rear door's standing room
            cushion.box((x, 0.78, z), (0.42, 0.1, 0.42))
            cushion.box((x, 1.08, z - 0.21), (0.42, 0.55, 0.07))
            cushion.box((x, 0.56, z), (0.08, 0.42, 0.08))
        z -= 0.85
    cushion.box((-0.75, 1.18, 4.55), (0.5, 0.12, 0.5))          # the driver's seat, raised
    cushion.box((-0.75, 1.55, 4.28), (0.5, 0.7, 0.08))
    seats.mesh("trim").box((-0.75, 0.8, 4.55), (0.7, 0.7, 0.7))  # its plinth
    # Mirrors on arms at the front corners.
    for side, name in ((-1, "mirror_left"), (1, "mirror_right")):
        m = root.child(Node(name, (side * (HW + 0.05), win_top - 0.1, HL - 0.25)))
        m.mesh("trim").box((side * 0.15, 0, 0), (0.3, 0.04, 0.04))
        m.mesh("trim").box((side * 0.3, -0.25, 0), (0.04, 0.5, 0.04))
        m.mesh("mirror").box((side * 0.32, -0.45, 0), (0.06, 0.4, 0.22))
    sign = root.child(Node("destination_sign"))
    sign.mesh("sign").box((0, (win_top + 0.2 + eave - 0.05) / 2, HL + 0.005), (W * 0.7, eave - win_top - 0.3, 0.02))
    # Wheels at the rig's axles and track, inside the arches.
    for name, x, z, out in (("wheel_front_left", -1, FRONT_AXLE, -1), ("wheel_front_right", 1, FRONT_AXLE, 1),
                            ("wheel_rear_left", -1, REAR_AXLE, -1), ("wheel_rear_right", 1, REAR_AXLE, 1)):
        root.child(wheel(name, (x * TRACK / 2, WHEEL_D / 2, z), WHEEL_D, 0.3, out))
    size = (0.38, 0.2, 0.05)
    root.child(lamp_pair("headlights", HW - 0.35, SKIRT + 0.5, HL + 0.01, size, "headlight"))
    root.child(lamp_pair("taillights", HW - 0.3, SKIRT + 0.6, -HL - 0.01, size, "taillight"))
    root.child(lamp_pair("brake_lights", HW - 0.3, SKIRT + 0.85, -HL - 0.02, size, "brake", active=False))
    blink = (0.2, 0.14, 0.06)
    for name, side in (("indicator_left", -1), ("indicator_right", 1)):
        group = root.child(Node(name, active=False))
        group.child(lamp("front", (side * (HW - 0.12), SKIRT + 0.75, HL + 0.02), blink, "amber"))
        group.child(lamp("rear", (side * (HW - 0.12), SKIRT + 1.05, -HL - 0.02), blink, "amber"))
    hazard = root.child(Node("hazard_lights", active=False))
    for side, label in ((-1, "left"), (1, "right")):
        hazard.child(lamp("front_" + label, (side * (HW - 0.12), SKIRT + 0.75, HL + 0.02), blink, "amber"))
        hazard.child(lamp("rear_" + label, (side * (HW - 0.12), SKIRT + 1.05, -HL - 0.02), blink, "amber"))
    materials = dict(COMMON)
    materials["primary"] = {"color": hex_colour(bus["body"])}
    materials["secondary"] = {"color": hex_colour(bus["stripe"])}
    return root, materials


# ---- cars ---------------------------------------------------------------------------------

CARS = {
    # length, width, body top, roof, cabin span (z from, z to at the roof), bonnet and boot shape
    "hatch": {"length": 3.9, "width": 1.75, "belt": 0.95, "roof": 1.45, "cabin": (-1.9, 0.55, -1.75, -0.1)},
    "saloon": {"length": 4.6, "width": 1.8, "belt": 0.9, "roof": 1.42, "cabin": (-1.2, 0.9, -0.8, 0.3)},
    "van": {"length": 5.0, "width": 1.95, "belt": 1.1, "roof": 2.1, "cabin": (-2.5, 1.6, -2.5, 1.15)},
}


def car_model(kind):
    c = CARS[kind]
    length, width, belt, top = c["length"], c["width"], c["belt"], c["roof"]
    hl, hw = length / 2, width / 2
    root = Node("Car", extras={"height": top})
    body = root.child(Node("body"))
    # The lower body: a slab with chamfered nose and tail (a side outline extruded across).
    outline = [(-hl, 0.3), (hl, 0.3), (hl, belt - 0.2), (hl - 0.25, belt), (-hl + 0.15, belt), (-hl, belt - 0.15)]
    body.mesh("primary").prism_x(outline, -hw, hw)
    body.mesh("trim").box((0, 0.3, hl - 0.05), (width + 0.02, 0.16, 0.12))
    body.mesh("trim").box((0, 0.3, -hl + 0.05), (width + 0.02, 0.16, 0.12))
    rear_low, front_low, rear_top, front_top = c["cabin"]
    cabin = root.child(Node("cabin"))
    shape = [(rear_low, belt), (front_low, belt), (front_top, top), (rear_top, top)]
    cabin.mesh("primary").prism_x(shape, -hw + 0.06, hw - 0.06)
    # Windows: the same outline a little smaller, standing just proud of the cabin.
    inset = 0.1
    win = [(rear_low + inset * 1.5, belt + 0.06), (front_low - inset * 1.5, belt + 0.06),
           (front_top - inset, top - 0.08), (rear_top + inset, top - 0.08)]
    root.child(Node("windows")).mesh("car_glass").prism_x(win, -hw + 0.04, hw - 0.04)
    wd = 0.66 if kind != "van" else 0.72
    axle_front, axle_rear = hl - 0.8, -hl + 0.75
    for name, x, z, out in (("wheel_front_left", -1, axle_front, -1), ("wheel_front_right", 1, axle_front, 1),
                            ("wheel_rear_left", -1, axle_rear, -1), ("wheel_rear_right", 1, axle_rear, 1)):
        root.child(wheel(name, (x * (hw - 0.13), wd / 2, z), wd, 0.22, out))
    # Arch shadows: dark blocks over each wheel so the tyres sit in the body.
    for z in (axle_front, axle_rear):
        for x in (-1, 1):
            body.mesh("trim").box((x * (hw - 0.13), wd / 2 + 0.06, z), (0.26, wd * 0.55, wd * 1.05))
    size = (0.32, 0.12, 0.04)
    root.child(lamp_pair("headlights", hw - 0.3, belt - 0.25, hl - 0.08, size, "headlight"))
    root.child(lamp_pair("taillights", hw - 0.25, belt - 0.2, -hl - 0.01, size, "taillight"))
    root.child(lamp_pair("brake_lights", hw - 0.25, belt - 0.2, -hl - 0.02, size, "brake", active=False))
    materials = dict(COMMON)
    materials["primary"] = {"color": (0.18, 0.44, 0.82, 1.0)}
    return root, materials


# ---- people -------------------------------------------------------------------------------

PEOPLE = {
    # skin, hair, shoulders (m either side), build (torso depth), hair style
    "person_a": {"skin": (0.87, 0.69, 0.55, 1.0), "hair": (0.33, 0.2, 0.1, 1.0), "shoulders": 0.22, "depth": 0.22,
                 "hair_style": "short"},
    "person_b": {"skin": (0.45, 0.3, 0.2, 1.0), "hair": (0.06, 0.05, 0.05, 1.0), "shoulders": 0.25, "depth": 0.26,
                 "hair_style": "short"},
    "person_c": {"skin": (0.75, 0.56, 0.42, 1.0), "hair": (0.85, 0.7, 0.35, 1.0), "shoulders": 0.2, "depth": 0.2,
                 "hair_style": "long"},
}


def person_model(kind):
    """1.75 m tall standing on y = 0 facing +Z."""
    p = PEOPLE[kind]
    sh = p["shoulders"]
    root = Node("Passenger", extras={"height": 1.75})
    torso = root.child(Node("torso"))
    torso.mesh("primary").box((0, 1.2, 0), (sh * 2 - 0.04, 0.52, p["depth"]))
    torso.mesh("secondary").box((0, 0.91, 0), (sh * 2 - 0.08, 0.14, p["depth"] - 0.02))   # the belt line
    torso.mesh("skin").box((0, 1.5, 0), (0.09, 0.08, 0.09))                             # neck
    head = root.child(Node("head", (0, 1.62, 0)))
    head.mesh("skin").ball((0, 0, 0), (0.2, 0.24, 0.22), 4, 8)
    hair = head.mesh("hair")
    hair.ball((0, 0.05, -0.01), (0.215, 0.16, 0.23), 3, 8)
    if p["hair_style"] == "long":
        hair.box((0, -0.06, -0.08), (0.2, 0.22, 0.08))
    for name, side in (("arm_left", -1), ("arm_right", 1)):
        arm = root.child(Node(name, (side * sh, 1.42, 0)))
        arm.child(Node("limb")).mesh("primary").box((0, -0.28, 0), (0.1, 0.58, 0.11))
        arm.child(Node("hand")).mesh("skin").box((0, -0.62, 0), (0.08, 0.1, 0.09))
    for name, side in (("leg_left", -1), ("leg_right", 1)):
        leg = root.child(Node(name, (side * 0.1, 0.9, 0)))
        leg.child(Node("limb")).mesh("secondary").box((0, -0.22, 0), (0.15, 0.46, 0.16))
        knee = leg.child(Node("knee", (0, -0.45, 0)))
        knee.mesh("secondary").box((0, -0.2, 0), (0.13, 0.42, 0.14))
        knee.mesh("shoe").box((0, -0.41, 0.04), (0.12, 0.08, 0.25))
    materials = dict(COMMON)
    materials.update({"primary": {"color": (0.8, 0.2, 0.2, 1.0)}, "secondary": {"color": (0.2, 0.2, 0.3, 1.0)},
                      "skin": {"color": p["skin"], "shadow": False}, "hair": {"color": p["hair"], "shadow": False},
                      "shoe": {"color": (0.1, 0.09, 0.08, 1.0), "shadow": False}})
    return root, materials


def models():
    """Every model: file name -> (root node, materials)."""
    out = {}
    for bus in BUSES:
        out[model_name(bus)] = bus_model(bus)
    for kind in CARS:
        out["car_" + kind] = car_model(kind)
    for kind in PEOPLE:
        out[kind] = person_model(kind)
    return out


def write_all(out):
    os.makedirs(out, exist_ok=True)
    for name, (root, materials) in sorted(models().items()):
        write_glb(os.path.join(out, name + ".glb"), root, materials)


def check():
    """0 when content/models holds exactly what the generator writes, else 1 and the drift."""
    with tempfile.TemporaryDirectory() as tmp:
        write_all(tmp)
        fresh = sorted(os.listdir(tmp))
        kept = sorted(f for f in os.listdir(OUT) if f.endswith(".glb")) if os.path.isdir(OUT) else []
        drift = [f"{f}: not written by the generator" for f in kept if f not in fresh]
        for f in fresh:
            if f not in kept:
                drift.append(f"{f}: missing")
            elif not filecmp.cmp(os.path.join(tmp, f), os.path.join(OUT, f), shallow=False):
                drift.append(f"{f}: differs")
    for line in drift:
        print("modelgen: content/models/" + line + " (run tools/modelgen/modelgen.py)", file=sys.stderr)
    return 1 if drift else 0


def main():
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    write_all(sys.argv[1] if len(sys.argv) > 1 else OUT)


if __name__ == "__main__":
    main()
