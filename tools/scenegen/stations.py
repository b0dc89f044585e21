"""The stations (shelters and the stops the levels use), the fuel stations, and their map icons."""
import math

from buses import BUSES
from level_hud import HUD
from people import GROUP_SIZE, passenger
from roadnet import BUS_Y, LANE, NODES, PAVE, RIVER, ROAD_W, heading, lane_point, r2
from ui import BLUE, box, comp, obj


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


# The stations' names, in the order of STATION_SITES: what their shelters say.
STATION_NAMES = [
    "SOUTH GATE", "HIGH STREET", "TOWN HALL", "MARKET STREET", "PARK ROAD", "LIBRARY", "OLD MILL", "CHURCH LANE",
    "OFFICE PARK", "HOSPITAL", "RIVERSIDE", "NORTH BANK", "MUSEUM", "WEST END", "EAST QUAY", "SCHOOL LANE",
]


def shelter(name, site, station_name):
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
        # The station's name along the roof's edge, read from the road (the shelter's -X).
        box("NameBoard", (-0.95, 3.0, 0), (0.08, 0.5, 4.4), "#1b2a3aff"),
        obj("Name", [comp("SignText", text=station_name, height=0.3, color="#f5f6faff", emission="#c8d0d8ff")],
            position=(-1.0, 3.0, 0), rotation=[0, -90, 0]),
    ], position=r2(p), rotation=[0, round(yaw, 2), 0])


BAY_PAINT = "#f1c40fff"
BAY = (3.3, 16.0)        # the marked bay on the lane at a stop, metres across and along
MARK_Y = 0.036           # road paint above the asphalt of streets and bridges alike


def bus_bay(name, site):
    """The stop's bay painted on its lane, a yellow box the bus pulls into, and a zebra crossing
    just beyond it (not on the bridges), where the passengers cross to the shelter."""
    x, z, yaw = site_pose(site)
    w, ln = BAY
    kids = [
        box("EdgeKerb", (w / 2, MARK_Y, 0), (0.2, 0.01, ln), BAY_PAINT, castShadows=False),
        box("EdgeTraffic", (-w / 2, MARK_Y, 0), (0.2, 0.01, ln), BAY_PAINT, castShadows=False),
        box("EndA", (0, MARK_Y, -ln / 2), (w, 0.01, 0.2), BAY_PAINT, castShadows=False),
        box("EndB", (0, MARK_Y, ln / 2), (w, 0.01, 0.2), BAY_PAINT, castShadows=False),
    ]
    if not on_bridge(site):
        # Across both lanes just beyond the bay: six stripes along the traffic, 2.2 m apart and
        # centred on the street's centre line (which runs LANE to the bay's left).
        for k in range(6):
            kids.append(box(f"Zebra{k}", (-LANE + (k - 2.5) * 2.2, MARK_Y + 0.004, ln / 2 + 4.0), (0.9, 0.01, 3.0),
                            "#f2f2e6ff", castShadows=False))
    return obj(name, [], kids, position=r2((x, 0, z)), rotation=[0, round(yaw, 2), 0])


def on_bridge(site):
    """The street over the river: both its ends are off the south bank."""
    return RIVER[0] < (NODES[site[0]][1] + NODES[site[1]][1]) / 2 < RIVER[1]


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
# (`order`), and the first one still on the map is ringed and labelled as the next stop. Each kind
# has its own shape and label besides its colour: pick-up a diamond, drop-off a circle, the bay a
# square, fuel a triangle.


def fuel_map_icon():
    return comp("MapIcon", color="#f39c12ff", size=13, shape="Triangle", label="Fuel")


def stop_map_icon(pickup, stop_no):
    if pickup:
        return comp("MapIcon", color="#2ecc71ff", size=17, shape="Diamond", label="PICK UP", order=stop_no - 1)
    return comp("MapIcon", color="#e74c3cff", size=17, shape="Dot", label="DROP OFF", order=stop_no - 1)


def bay_map_icon():
    # After the pick-up, which is the only stop of a bay level.
    return comp("MapIcon", color="#f1c40fff", size=17, shape="Square", label="PARK HERE", order=2)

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
