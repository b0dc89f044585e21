"""The five buses of the game, declared once. The garage's prices and stat bars and the level
scene's vehicle tuning are both written from this table, so what a player sees in the garage
is what the bus does on the road.

Stat bars (fill 0..1), each the bus's own figure over the top of its scale:
  speed    top speed km/h / 120
  engine   peak engine torque N·m / 1500
  steering maximum wheel angle degrees / 40
  power    peak power kW / 350, power = torque × maximum engine rpm × 2π / 60
"""
import math

BUSES = [
    {"name": "City Classic", "price": 0, "body": "#f2b21bff", "stripe": "#1f4e9cff",
     "mass": 12000, "engineTorque": 900, "maxEngineRPM": 2300, "maxSpeed": 80, "maxSteerAngle": 35},
    {"name": "Metro Blue", "price": 15000, "body": "#2e86deff", "stripe": "#f5f6faff",
     "mass": 12300, "engineTorque": 1000, "maxEngineRPM": 2300, "maxSpeed": 86, "maxSteerAngle": 34},
    {"name": "Green Line", "price": 30000, "body": "#27ae60ff", "stripe": "#f2f2f2ff",
     "mass": 11800, "engineTorque": 1100, "maxEngineRPM": 2400, "maxSpeed": 92, "maxSteerAngle": 37},
    {"name": "Express Red", "price": 50000, "body": "#e74c3cff", "stripe": "#2c3e50ff",
     "mass": 12800, "engineTorque": 1200, "maxEngineRPM": 2400, "maxSpeed": 100, "maxSteerAngle": 32},
    {"name": "Night Liner", "price": 80000, "body": "#34495eff", "stripe": "#f1c40fff",
     "mass": 12600, "engineTorque": 1300, "maxEngineRPM": 2500, "maxSpeed": 108, "maxSteerAngle": 33},
]


def power_kw(bus):
    return bus["engineTorque"] * bus["maxEngineRPM"] * 2 * math.pi / 60 / 1000


def bars(bus):
    """The garage's four bar targets for one bus: speed, engine, steering, power."""
    return {
        "speed": round(bus["maxSpeed"] / 120, 3),
        "engine": round(bus["engineTorque"] / 1500, 3),
        "steer": round(bus["maxSteerAngle"] / 40, 3),
        "power": round(power_kw(bus) / 350, 3),
    }


def vehicle_fields(bus):
    """The VehicleController fields that make this bus what its bars say."""
    return {k: bus[k] for k in ("mass", "engineTorque", "maxEngineRPM", "maxSpeed", "maxSteerAngle")}


def model_name(bus):
    """The bus's model file in content/models (tools/modelgen writes one per bus)."""
    return "bus_" + "".join(c if c.isalnum() else "_" for c in bus["name"].lower())


# The bus model's doorways (tools/modelgen): centre z, in the model's frame, on its right (+X).
DOORWAYS = {"DoorFront": 4.75, "DoorRear": -1.5}


def shut_doors():
    """Closed glazed leaves in a parked bus's doorways, for the menus' buses (the level's buses
    have leaves that open). Boxes as tools/scenegen/ui.box takes them: name, position, size."""
    return [(name, (1.27, 1.5, z), (0.05, 2.3, 1.15)) for name, z in DOORWAYS.items()]
