"""The ten career levels: their routes, fuel budgets, objectives and what each level adds to the
city (its stops, roadside passengers, coins, roadworks and extra traffic)."""
import math
import random

from cars import level_traffic
from level_hud import HUD
from roadnet import BUS_Y, LANE, NODES, ROAD_W, directed_streets, heading, lane_point, length, r2, shortest
from stations import STATION_SITES, stop
from ui import box, comp, obj, ref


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
