"""Writes the level scene content/scenes/Level.json (the city, the five buses, the ten career
levels and the HUD) and content/roads.json (the road graph, lanes and stations, which the
autopilot plans on). Run from anywhere: tools/scenegen/level.py

Each part of the scene comes from the module named after what it builds: roadnet (the street
grid), streets, buildings, junctions, cars, stations, people, levels, edges, fleet and level_hud."""
import json
import os

from buildings import blocks
from buses import BUSES
from cars import parked_cars, traffic
from edges import edge_hints, world_edges
from fleet import bus
from junctions import intersections
from level_hud import HUD, bay_hud, hud, overlay
from levels import BAY_LEVELS, LEVELS, ROADWORKS, level_containers, levels_min, route_metres, start_mark
from people import COCKPIT_EYE
from roadnet import EDGES, LANE, NODES, ROAD_W
from stations import FUEL_SITES, STATION_NAMES, STATION_SITES, bus_bay, fuel_station, shelter
from streets import bridge, ground, river, streets
from ui import comp, content_dir, obj, ref, sound_manager, write


def level_scene():
    mins = levels_min()
    objective_lines = [lv[3] for lv in LEVELS]
    shelters = [shelter(f"Shelter{k}", s, STATION_NAMES[k]) for k, s in enumerate(STATION_SITES)]
    bays = [bus_bay(f"BusBay{k}", s) for k, s in enumerate(STATION_SITES)]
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
        obj("Stations", children=shelters + bays),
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
        sound_manager("", ("radio1", "radio2", "radio3"), ambience="city"),
        hud(mins),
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
    write(os.path.join(content_dir(), "scenes", "Level.json"), scene)
    with open(os.path.join(content_dir(), "roads.json"), "w") as f:
        json.dump(roads_json(mins), f, indent=1)
        f.write("\n")
    for k, lv in enumerate(LEVELS):
        print(f"level {k + 1}: {round(route_metres(lv))} m, {mins[k]} min")


if __name__ == "__main__":
    main()
