"""The city's cars: traffic on its loops (and each level's extra), and the cars at the kerb."""
import math

from roadnet import LANE, NODES, ROAD_W, heading, r2
from ui import obj


# Blocks that traffic drives round, clockwise (right turns only), and how many cars each.
TRAFFIC_LOOPS = [((-240, -240), (-120, -120), 2), ((0, 0), (120, 120), 2), ((120, -240), (240, -120), 2),
                 ((-120, 120), (0, 240), 2), ((0, -120), (120, 0), 2)]


# Loops that carry the later levels' extra traffic, in the order levels add them: a first car on
# each loop, then a second one 40 m behind it.
EXTRA_LOOPS = [((-240, 0), (-120, 120)), ((120, 120), (240, 240)), ((0, -240), (120, -120)),
               ((-120, -120), (0, 0))]
# Extra cars per level (1-based): the city gets busier as the career goes on.
EXTRA_TRAFFIC = {2: 1, 3: 2, 4: 2, 5: 3, 6: 4, 7: 5, 8: 6, 9: 7, 10: 8}
CAR_COLOURS = ["#2f6fd0ff", "#d0452fff", "#f0f0f0ff", "#3a3a3aff", "#e8c23aff", "#4aa35aff"]
CAR_KINDS = ["car_hatch", "car_saloon", "car_van"]   # content/models, written by tools/modelgen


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
    loops = len(EXTRA_LOOPS)
    return [traffic_car(f"ExtraTraffic{i}", EXTRA_LOOPS[i % loops], i // loops, CAR_COLOURS[(i + 3) % len(CAR_COLOURS)])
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
