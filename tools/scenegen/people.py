"""The passengers who wait at a stop and walk to their seats in the bus."""
from roadnet import BUS_Y, r2
from streams import stream
from ui import comp, obj, ref


SHIRTS = ["#c0392bff", "#2980b9ff", "#27ae60ff", "#8e44adff", "#f39c12ff", "#16a085ff", "#d35400ff"]
TROUSERS = ["#2c3e50ff", "#34495eff", "#5d4037ff", "#212f3dff"]
WAIT_X = 5.3           # lane centre to the waiting line on the pavement
COCKPIT_EYE = (-0.75, 1.6, 4.5)   # the seated driver's eye in the bus's frame (traffic.py's cockpit)
DOOR = (1.9, 4.75)     # the front door in the bus's frame (x, z), ahead of the front wheels
PEOPLE = ["person_a", "person_b", "person_c"]   # content/models, written by tools/modelgen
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
    ], [{"template": "PassengerFigure", "name": "Model", "overrides": [{"path": "", "fields": {"Model": {
        "model": PEOPLE[(bus + j) % len(PEOPLE)], "primary": stream("passenger").choice(SHIRTS),
        "secondary": stream("passenger").choice(TROUSERS),
        "height": round(1.62 + 0.05 * ((bus * 3 + j * 7) % 5), 2)}}}]}],
        position=r2((WAIT_X if waiting else WAIT_X + 3.0, -BUS_Y, z)), rotation=[0, -90, 0], tag="passenger")
