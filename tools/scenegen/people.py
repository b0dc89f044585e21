"""The passengers who wait at a stop and walk to their seats in the bus."""
from roadnet import BUS_Y, r2
from streams import stream
from ui import comp, obj, ref


SHIRTS = ["#c0392bff", "#2980b9ff", "#27ae60ff", "#8e44adff", "#f39c12ff", "#16a085ff", "#d35400ff"]
TROUSERS = ["#2c3e50ff", "#34495eff", "#5d4037ff", "#212f3dff"]
WAIT_X = 5.3           # lane centre to the waiting line on the pavement
DOOR = (1.9, 3.8)      # the front door in the bus's frame (x, z)
GROUP_SIZE = 5


def passenger(name, bus, j, waiting=True):
    z = 1.0 + 0.9 * j
    return obj(name, [
        comp("BoxCollider", size=[0.5, 1.7, 0.5], isTrigger=True, center=[0, 0.85, 0]),
        comp("NavAgent", speed=1.6),
        comp("PathMover", path=ref(f"Buses/Bus{bus}/Paths/Path{j}", "WaypointPath")),
        comp("PassengerController", idle=True),
        # On the pavement (0.1 m above the road) where they wait.
        comp("ContactShadow", size=[0.8, 0.8], offset=[0, 0.11, 0], strength=0.5),
    ], [obj("Model", [
        comp("Model", kind="passenger", primary=stream("passenger").choice(SHIRTS),
                  secondary=stream("passenger").choice(TROUSERS)),
        comp("Animator", **passenger_animator()),
    ])], position=r2((WAIT_X if waiting else WAIT_X + 3.0, -BUS_Y, z)), rotation=[0, -90, 0],
        tag="passenger")


def passenger_animator():
    return {
        "parameters": ["isidle=true", "iswalk", "issit", "isstand"],
        "states": ["idle 1 loop", "walk 0.8 loop", "sit 0.4", "stand 0.4"],
        "transitions": ["* -> walk iswalk", "* -> sit issit !iswalk", "* -> stand isstand !iswalk",
                        "* -> idle isidle !iswalk !issit"],
    }
