#!/usr/bin/env python3
"""Writes the level-content templates of the city around the bus into content/templates/:
signalled intersections, traffic cars, parked and damageable cars, a parking bay, a roadside
passenger, a coin and the bus cockpit. Run from anywhere: tools/scenegen/traffic.py

Coordinates: +Y up, +Z forward, +X right, metres. Roads run along Z and X, 8 m wide, two lanes
with their centres 2 m either side of the road's centre line; traffic keeps right."""
import json
import math
import os

from ui import comp, content_dir, obj, ref

TEMPLATES = content_dir("templates")

# Stop lines are solid so that ray casts see them, but on a layer that meets nothing, so no
# vehicle ever drives into one.
STOP_LINE_LAYER = 8

LAMP_COLOURS = {"Red": "#ff2a1aff", "Yellow": "#ffc21aff", "Green": "#1aff5aff"}
# Told apart by more than colour: red is a square lens at the top, green a round one at the bottom.
LAMP_SHAPES = {"Red": "box", "Yellow": "sphere", "Green": "sphere"}
DARK_LENS = "#1a1c1eff"
POLE = "#3a3f45ff"
PAINT = "#f2f2eaff"
ASPHALT = "#33373cff"


def mesh(kind, size, color, emission=None, position=None, rotation=None, name=None, shadows=True, **more):
    fields = {"mesh": kind, "size": list(size), "color": color}
    if emission:
        fields["emission"] = emission
    if not shadows:
        fields["castShadows"] = False
    fields.update(more)
    return obj(name or kind, [comp("MeshRenderer", **fields)], position=position, rotation=rotation)


def write_template(root):
    path = os.path.join(TEMPLATES, root["name"] + ".json")
    with open(path, "w") as f:
        json.dump(root, f, indent=1)
        f.write("\n")


# ---- signalled intersections ---------------------------------------------------------------

def arm(index):
    """One arm of an intersection, turned to face the traffic that arrives from its side: the red,
    yellow and green lamps (children 0, 1, 2; lit while shown, all dark until the cycle starts),
    the stop line across the arriving lane, then the pole with its head and dark lenses."""
    head_x, head_z = 5.0, -6.6
    lamps = []
    for i, (name, colour) in enumerate(LAMP_COLOURS.items()):
        lamps.append(obj(name, [comp("MeshRenderer", mesh=LAMP_SHAPES[name], size=[0.42, 0.42, 0.1], color=colour,
                                     emission=colour, castShadows=False)],
                         active=False, position=(head_x, 4.5 - 0.52 * i, head_z - 0.24)))
    stop_line = obj("StopLine", [
        comp("BoxCollider", size=[4.0, 2.0, 0.3], center=[0, 1.0, 0], layer=STOP_LINE_LAYER, mask=0),
    ], [mesh("box", (4.0, 0.02, 0.4), PAINT, position=(0, 0.01, 0), name="Paint", shadows=False)],
        position=(2.0, 0, -6.0), tag="sigstop")
    lenses = [mesh(LAMP_SHAPES[name], (0.42, 0.42, 0.08), DARK_LENS, position=(0, 4.5 - 0.52 * i, -0.2),
                   name="Lens%d" % i) for i, name in enumerate(LAMP_COLOURS)]
    pole = obj("Pole", [], [
        mesh("cylinder", (0.16, 4.6, 0.16), POLE, position=(0, 2.3, 0), name="Post"),
        mesh("box", (0.62, 1.7, 0.36), POLE, position=(0, 3.98, 0), name="Head"),
    ] + lenses, position=(head_x, 0, head_z))
    return obj("Arm%d" % index, [], lamps + [stop_line, pole], rotation=(0, 90 * index, 0))


def intersection(name, arms):
    """Arm k takes the traffic arriving from the side 90·k degrees round from -Z; with three arms
    the side towards -X has no road."""
    crossing = mesh("box", (8.0, 0.02, 8.0), ASPHALT, position=(0, 0.005, 0), name="Crossing", shadows=False)
    manager = comp("ChowkSignalManager", signalChowkType=3 if arms == 3 else 4,
                   greenLightDelay=10, YellowLightDelay=3, RedLightDelay=6)
    return obj(name, [manager], [arm(i) for i in range(arms)] + [crossing])


# ---- vehicles ---------------------------------------------------------------------------------

CAR_SIZE = [1.8, 1.4, 4.3]


def car_body(colour, model="car_hatch"):
    """A car model of content/models (car_hatch, car_saloon, car_van) in `colour`."""
    return [comp("Model", model=model, primary=colour),
            comp("BoxCollider", size=CAR_SIZE, center=[0, 0.75, 0]),
            comp("ContactShadow", size=[2.3, 5.0], offset=[0, 0.03, 0])]


def traffic_car():
    """A car driving round a block for ever in the right-hand lane (the lane loop 2 m right of the
    road's centre line), cruising at 8 m/s; its three front sensors stop it for the bus."""
    root = "TrafficCar"
    lane = obj("Lane", [comp("WaypointPath", points=[[0, 0, -60], [0, 0, 60], [80, 0, 60], [80, 0, -60]],
                              laneOffset=2.0, closed=True)])
    sensors = [obj(n, [], position=(x, 0.8, 2.3)) for n, x in (("SensorLeft", -0.7), ("SensorRight", 0.7),
                                                                ("SensorCenter", 0.0))]
    car = obj("Car", car_body("#2f6fd0ff") + [
        comp("Rigidbody", mass=1200, isKinematic=True, useGravity=False),
        comp("NavAgent", speed=8.0, acceleration=4.0, angularSpeed=160.0),
        comp("PathMover", path=ref(root + "/Lane", "WaypointPath"), loopType="loop"),
        comp("DetectPlayerAhead", left=root + "/Car/SensorLeft", right=root + "/Car/SensorRight",
             center=root + "/Car/SensorCenter"),
        comp("AudioSource", clip="engine", loop=True, playOnAwake=True, volume=0.35, pitch=1.3, spatialBlend=1.0,
             minDistance=3, maxDistance=40),
        comp("EngineNote"),   # idles at a light, revs driving off
    ], sensors, position=(2, 0, -58), tag="trafic")
    return obj(root, [], [lane, car])


def parked_car():
    """Asleep (no physics, no sound) until the bus comes within its zone."""
    zone = obj("Zone", [comp("BoxCollider", size=[12, 4, 14], center=[0, 2, 0], isTrigger=True)])
    return obj("ParkedCar", car_body("#b8322aff", "car_saloon") + [
        comp("Rigidbody", mass=1200),
        comp("AudioSource", clip="engine", loop=True, playOnAwake=True, volume=0.3, spatialBlend=1.0,
             minDistance=3, maxDistance=30),
        comp("EngineNote"),
        comp("TrafficControler"),
    ], [zone])


def fire():
    """Flames over the bonnet: glowing blobs that flicker."""
    blobs = []
    for i, (x, z, d) in enumerate(((0, 1.2, 0.9), (-0.4, 0.9, 0.6), (0.4, 1.5, 0.7), (0, 0.6, 0.5))):
        colour = "#ff7a1aff" if i % 2 == 0 else "#ffd21aff"
        blobs.append(mesh("sphere", (d, d * 1.4, d), colour, emission=colour, position=(x, 1.4 + 0.2 * i, z),
                          name="Flame%d" % i, shadows=False))
    flicker = comp("ClipAnimation", clips=["flicker 0.6 loop"], playAutomatically=True, tracks=[
        "flicker Flame0 scale 0:1,1,1 0.3:1.15,1.3,1.15 0.6:1,1,1",
        "flicker Flame1 scale 0:1.2,1.1,1.2 0.3:0.9,0.8,0.9 0.6:1.2,1.1,1.2",
        "flicker Flame2 scale 0:0.9,1,0.9 0.3:1.2,1.4,1.2 0.6:0.9,1,0.9",
        "flicker Flame3 scale 0:1,1.2,1 0.3:1.1,0.9,1.1 0.6:1,1.2,1",
    ])
    return obj("Fire", [flicker], blobs, active=False)


def damageable_car():
    """Catches fire after the bus has run into it five times. The zone that counts the bus's
    entries sits on the car's own object, beside the component that counts them: a car without
    a body hears only its own colliders. The solid body is a child."""
    model, solid, shade = car_body("#7a7f86ff", "car_van")
    zone = comp("BoxCollider", size=[2.4, 2.0, 5.0], center=[0, 1.0, 0], isTrigger=True)
    return obj("DamageableCar", [model, zone, shade, comp("EnemyCars")], [obj("Body", [solid]), fire()])


# ---- parking bay --------------------------------------------------------------------------

def parking_bay():
    """A bus-sized bay (3.4 m × 13.5 m) with a sensor at each corner, two levels below the bay
    object, and a blinking marker of three chevrons over it."""
    # A bus of 11.5 m touches both ends' sensors when it stands within 0.65 m of the bay's middle.
    corners = {"park1": (-1.0, 5.6), "park2": (1.0, 5.6), "park3": (-1.0, -5.6), "park4": (1.0, -5.6)}
    sensors = obj("Sensors", [], [obj("Sensor" + tag[-1], [comp("BoxCollider", size=[0.6, 1.2, 1.0], center=[0, 0.6, 0],
                                                                 isTrigger=True)], position=(x, 0, z), tag=tag)
                                  for tag, (x, z) in corners.items()])
    lines = [mesh("box", (0.15, 0.02, 13.5), PAINT, position=(x, 0.01, 0), name="Line%s" % side, shadows=False)
             for side, x in (("Left", -1.7), ("Right", 1.7))]
    lines.append(mesh("box", (3.55, 0.02, 0.15), PAINT, position=(0, 0.01, 6.75), name="LineEnd", shadows=False))
    chevrons = [mesh("box", (1.6, 0.12, 0.5), "#ffd21aff", emission="#ffb000ff", position=(0, 3.6, 2.0 - 1.4 * i),
                     rotation=(0, 0, 0), name="Chevron%d" % i, shadows=False) for i in range(3)]
    marker = obj("Marker", [comp("ParkingAnimScript")], chevrons)
    return obj("ParkingBay", [], [sensors, marker] + lines)


# ---- roadside extras ----------------------------------------------------------------------

WALK = ["Move_Walk225 Passenger/leg_left rotation 0:28,0,0 0.45:-28,0,0 0.9:28,0,0",
        "Move_Walk225 Passenger/leg_right rotation 0:-28,0,0 0.45:28,0,0 0.9:-28,0,0",
        "Move_Walk225 Passenger/arm_left rotation 0:-22,0,0 0.45:22,0,0 0.9:-22,0,0",
        "Move_Walk225 Passenger/arm_right rotation 0:22,0,0 0.45:-22,0,0 0.9:22,0,0"]


def roadside_passenger():
    """A passenger who walks to the bus door and pays 1000 when he reaches the bus. He walks
    towards the door whichever way he faces and only pays when facing the bus: place him facing
    the road. The fare shows as a "+1000" rising over the screen; `cashtext` is the HUD's cash
    line, set where the template is placed."""
    root = "RoadsidePassenger"
    walker = obj("Walker", [
        comp("Model", model="person_b", primary="#2e9c6aff"),
        comp("ContactShadow", size=[0.8, 0.8], offset=[0, 0.11, 0], strength=0.5),
        comp("ClipAnimation", clips=["Move_Walk225 0.9 loop"], tracks=WALK, playAutomatically=False),
        comp("characterMovement", dollar=root + "/MoneyCanvas/Dollar"),
    ])
    dollar = obj("Dollar", [
        comp("RectTransform", anchorMin=[0.5, 0.55], anchorMax=[0.5, 0.55], pivot=[0.5, 0.5],
             anchoredPosition=[0, 0], sizeDelta=[300, 80]),
        comp("Text", text="+1000", fontSize=56, color="#3ee07a00", alignment="MiddleCenter", raycastTarget=False),
        comp("ClipAnimation", clips=["pay 1.4"], playAutomatically=False, tracks=[
            "pay . Text.color 0:0.24,0.88,0.48,0 0.15:0.24,0.88,0.48,1 1.1:0.24,0.88,0.48,1 1.4:0.24,0.88,0.48,0",
            "pay . RectTransform.anchoredPosition 0:0,0 1.4:0,140",
        ]),
    ])
    money = obj("MoneyCanvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortOrder=20)],
                [dollar])
    return obj(root, [], [walker, money])


def limbs(state, legs, knees, arms, lift=None):
    """Track lines posing a person model's limbs over a state: each argument is a list of
    (time, degrees) keys about X for the left side, the right side mirrored in time by half a
    cycle for walking (legs, arms) or the same (sitting)."""
    def keys(pairs):
        return " ".join(f"{t}:{a},0,0" for t, a in pairs)
    lines = []
    for part, pose in (("leg", legs), ("arm", arms)):
        left, right = pose
        lines.append(f"{state} Passenger/{part}_left rotation {keys(left)}")
        lines.append(f"{state} Passenger/{part}_right rotation {keys(right)}")
    for side in ("left", "right"):
        lines.append(f"{state} Passenger/leg_{side}/knee rotation {keys(knees[0 if side == 'left' else 1])}")
    if lift is not None:
        lines.append(f"{state} Passenger position {keys_xyz(lift)}")
    return lines


def keys_xyz(pairs):
    return " ".join(f"{t}:0,{y},0" for t, y in pairs)


# A 0.8 s stride at the agents' 1.6 m/s: two steps of 0.64 m, so a swing of ±22 degrees of a
# 0.9 m leg; sitting lowers the hips onto a cushion 0.48 m above the floor.
SEAT_DROP = -0.42
WALK_TRACKS = limbs("walk", ([(0, 22), (0.4, -22), (0.8, 22)], [(0, -22), (0.4, 22), (0.8, -22)]),
                    ([(0, 5), (0.2, 30), (0.4, 5), (0.8, 5)], [(0, 5), (0.4, 5), (0.6, 30), (0.8, 5)]),
                    ([(0, -18), (0.4, 18), (0.8, -18)], [(0, 18), (0.4, -18), (0.8, 18)]))
SIT_TRACKS = limbs("sit", ([(0, 0), (0.4, -90)], [(0, 0), (0.4, -90)]), ([(0, 0), (0.4, 90)], [(0, 0), (0.4, 90)]),
                   ([(0, 0), (0.4, -20)], [(0, 0), (0.4, -20)]), [(0, 0), (0.4, SEAT_DROP)])
STAND_TRACKS = limbs("stand", ([(0, -90), (0.4, 0)], [(0, -90), (0.4, 0)]), ([(0, 90), (0.4, 0)], [(0, 90), (0.4, 0)]),
                     ([(0, -20), (0.4, 0)], [(0, -20), (0.4, 0)]), [(0, SEAT_DROP), (0.4, 0)])


def passenger_figure():
    """A waiting passenger's figure: the person model (the placed instance picks the model file,
    its colours and height) and the animator PassengerController drives: a walk cycle, sitting
    down onto a seat and standing up again."""
    return obj("PassengerFigure", [comp("Model", model="person_a"), comp("Animator", **passenger_animator())])


def passenger_animator():
    return {
        "parameters": ["isidle=true", "iswalk", "issit", "isstand"],
        "states": ["idle 1 loop", "walk 0.8 loop", "sit 0.4", "stand 0.4"],
        "tracks": WALK_TRACKS + SIT_TRACKS + STAND_TRACKS,   # idle keeps the pose a stand ends in
        # SitNow sets "issit" and leaves "iswalk" on: the seat wins over walking.
        "transitions": ["* -> walk iswalk !issit", "* -> sit issit", "* -> stand isstand !iswalk",
                        "* -> idle isidle !iswalk !issit"],
    }


def coin():
    """A gold coin standing on its edge, spinning about the vertical."""
    disc = comp("MeshRenderer", mesh="cylinder", size=[0.9, 0.12, 0.9], color="#f2c230ff", emission="#4a3300ff")
    return obj("Coin", [], [obj("Disc", [disc, comp("RotateCoin", rotationvalue=3.0)], position=(0, 1.2, 0),
                                rotation=(90, 0, 0))])


# ---- bus cockpit --------------------------------------------------------------------------

# The cockpit sits in the bus's frame (origin at the centre of mass, 0.4 m above the model's
# ground): the model's floor is at y = -0.05, the driver's raised platform at 0.4, the lower
# edge of the windscreen at 0.85 and the front face at z = 6. The driver's eye (the cockpit
# camera, level.py's COCKPIT_EYE) is at (-0.75, 1.6, 4.5): the wheel and the gauges sit
# 15 to 27 degrees below it, inside a 60 degree view.
DASH_TOP = 1.2


def gauge(name, x, needle_name):
    """A dial in the binnacle facing the driver, tilted back toward his eyes, with a needle
    pivot at its centre; the needle rests pointing left and turns clockwise (as the driver sees
    it) as the reading rises."""
    rim = mesh("cylinder", (0.2, 0.02, 0.2), "#9aa3adff", position=(0, 0, 0.012), rotation=(90, 0, 0), name="Rim")
    face = mesh("cylinder", (0.17, 0.02, 0.17), "#101418ff", position=(0, 0, 0), rotation=(90, 0, 0), name="Face")
    needle = obj(needle_name, [], [mesh("box", (0.075, 0.01, 0.006), "#ff3b1aff", emission="#aa1a00ff",
                                        position=(-0.034, 0, -0.014), name="Blade", shadows=False)])
    return obj(name, [], [rim, face, needle], position=(x, DASH_TOP + 0.14, 5.5), rotation=(25, 0, 0))


def wiper(name, x):
    """A wiper pivot at the foot of the windscreen, outside it; "wiperactive" sweeps it."""
    animator = comp("Animator", parameters=["wiperactive"], states=["rest 0", "wipe 1.2 loop"],
                    transitions=["rest -> wipe wiperactive", "wipe -> rest !wiperactive"],
                    tracks=["wipe . rotation 0:0,0,0 0.6:0,0,-95 1.2:0,0,0"])
    arm = mesh("box", (0.95, 0.025, 0.02), "#15181bff", position=(0.475, 0, 0), name="Blade", shadows=False)
    return obj(name, [animator], [arm], position=(x, 0.92, 6.0))


def steering_wheel():
    """The wheel on its column, its face tilted up toward the driver (the column's +Y points at
    him). Its "Rim" child turns about the column with the steering; a spoke shows it turning."""
    parts = [mesh("box", (0.07, 0.03, 0.07), "#202326ff", position=(0.2 * math.cos(a), 0, 0.2 * math.sin(a)),
                  rotation=(0, -math.degrees(a), 0), name="Segment%d" % i)
             for i, a in enumerate(2 * math.pi * k / 10 for k in range(10))]
    parts += [mesh("box", (0.4, 0.02, 0.04), "#2b3036ff", name="Spoke"),
              mesh("cylinder", (0.09, 0.05, 0.09), "#2b3036ff", name="Hub")]
    rim = obj("Rim", [], parts)
    column = mesh("cylinder", (0.06, 0.5, 0.06), "#202326ff", position=(0, -0.27, 0), name="Column")
    return obj("SteeringWheel", [], [rim, column], position=(-0.75, DASH_TOP - 0.02, 5.25), rotation=(-55, 0, 0))


SEATED = ["Passenger/leg_left rotation 0:-90,0,0 1:-90,0,0", "Passenger/leg_right rotation 0:-90,0,0 1:-90,0,0",
          "Passenger/leg_left/knee rotation 0:90,0,0 1:90,0,0", "Passenger/leg_right/knee rotation 0:90,0,0 1:90,0,0"]


def seated_pose(arms=-20):
    """Holds a person model in the sitting pose: thighs forward, shins down, arms forward."""
    tracks = ["seated " + t for t in SEATED] + [
        "seated Passenger/arm_left rotation 0:%d,0,0 1:%d,0,0" % (arms, arms),
        "seated Passenger/arm_right rotation 0:%d,0,0 1:%d,0,0" % (arms, arms)]
    return comp("ClipAnimation", clips=["seated 1 loop"], tracks=tracks, playAutomatically=True)


def bus_cockpit():
    """Placed under a bus: the dashboard with its gauges, the steering wheel, the wipers, the
    seated driver and the hands that the cockpit component drives, the signal watcher at the
    front bumper and the door mark roadside passengers walk to."""
    root = "BusCockpit"
    # The driver's hips on the seat cushion (0.84); a 1.6 m person has them 0.82 above his feet.
    driver = obj("Driver", [comp("Model", model="person_a", primary="#1f4e9cff", secondary="#2c3e50ff", height=1.6),
                            seated_pose(-55)], position=(-0.75, 0.02, 4.45))
    hands = obj("Hands", [], [mesh("sphere", (0.08, 0.1, 0.08), "#d8a27fff", position=(x, DASH_TOP + 0.02, 5.22),
                                   name="Hand%d" % i) for i, x in enumerate((-0.95, -0.55))], active=False)
    dash = obj("Dashboard", [], [
        mesh("box", (2.45, 0.7, 0.6), "#2b3036ff", position=(0, DASH_TOP - 0.35, 5.63), name="Panel"),
        mesh("box", (0.75, 0.2, 0.2), "#1d2126ff", position=(-0.75, DASH_TOP + 0.1, 5.62), name="Binnacle"),
    ])
    extras = comp("HR_ExtraComponentHandling",
                  needleSprite=root + "/SpeedGauge/SpeedNeedle", rpmNeedleSprite=root + "/RpmGauge/RpmNeedle",
                  wipers=[root + "/WiperLeft", root + "/WiperRight"], hands=root + "/Hands", Driver=root + "/Driver",
                  steeringWheel=root + "/SteeringWheel/Rim")
    watcher = obj("SignalSensor", [comp("checkSignalForPlayer", distance=14.0, distance1=1.5)], position=(0, 1.5, 6.3))
    door = obj("DoorMark", [], position=(1.6, 0, 4.75), tag="door")
    return obj(root, [extras], [dash, gauge("SpeedGauge", -0.95, "SpeedNeedle"), gauge("RpmGauge", -0.55, "RpmNeedle"),
                                steering_wheel(), wiper("WiperLeft", -1.15), wiper("WiperRight", 0.1), driver, hands,
                                watcher, door])


def main():
    for root in (intersection("Intersection3", 3), intersection("Intersection4", 4), traffic_car(), parked_car(),
                 damageable_car(), parking_bay(), roadside_passenger(), passenger_figure(), coin(), bus_cockpit()):
        write_template(root)


if __name__ == "__main__":
    main()
