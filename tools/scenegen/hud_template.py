#!/usr/bin/env python3
"""Writes content/templates/LevelHud.json: the level's HUD and dialogs with the scripts behind
them (GameControl, TimeerScript, MapManager, CameraController), which the level scene binds to
its bus, cameras and level end. Run from anywhere: tools/scenegen/hud_template.py

The panel, dialogs and map come from hud_main, hud_dialogs and hud_map; every reference between
objects is taken from the tree and written as the object's path when the file is written."""
import collections
import json
import os

from hud_dialogs import dialogs
from hud_main import main_panel
from hud_map import map_components, map_overlay
from hud_widgets import PathTo, below, path_to, ref_to
from ui import comp, content_dir, fill, obj

# The objects whose operations the HUD's buttons call: the GameControl's, the map's, the cameras'
# and the Options screen's.
Scripts = collections.namedtuple("Scripts", "panel map cameras options")

# Minutes of fuel in each career level; the level scene sets its own, from the routes' lengths.
LEVELS_MIN = [5, 5, 6, 6, 7, 7, 8, 8, 9, 9]


def game_control(timer, main, layer):
    """The GameControl's widgets: the dialogs it opens and the controls it shows, hides and lights."""
    controls = below(main, "VehicleControls")
    gears = below(controls, "GearBox")
    fuel = below(layer, "FuelDialog")
    return comp("GameControl", pauseDialoge=path_to(below(layer, "Pause")),
                ObjectiveDialoge=path_to(below(layer, "Objective")),
                controldialoge=path_to(below(layer, "ControlChoice")), fuelDialoge=path_to(fuel),
                fuelDialogeWarningText=path_to(below(fuel, "Box/Warning")), timersScript=ref_to(timer, "TimeerScript"),
                fuelbar=path_to(below(main, "FuelPanel")), rateUsDialoge=path_to(below(layer, "RateUs")),
                HandBrake=path_to(below(controls, "HandBrake")), gearDrive=path_to(below(gears, "DriveGear")),
                gearReverse=path_to(below(gears, "ReverseGear")),
                gearDriveActive=path_to(below(gears, "DriveGearActive")),
                gearReverseActive=path_to(below(gears, "ReverseGearActive")), GearBox=path_to(gears),
                vehicleUiControls=path_to(controls), leftSignalActiveBtn=path_to(below(controls, "LeftSignal/Lit")),
                rightSignalActiveBtn=path_to(below(controls, "RightSignal/Lit")),
                parkingSignalActiveBtn=path_to(below(controls, "ParkingSignal/Lit")),
                busdoorbtn=path_to(below(controls, "Door")), SpeedUppassengers=path_to(below(main, "SpeedUp")))


def timer_script(main, layer):
    """The level's clock: the fuel bar it drains, the low-fuel dialog and the reason a level failed."""
    fuel = below(main, "FuelPanel")
    return comp("TimeerScript", levelsMin=LEVELS_MIN, timebar=ref_to(below(fuel, "TimeBar"), "Slider"),
                percentgText=ref_to(below(fuel, "Percent"), "Text"),
                FuelShortDialoge=path_to(below(layer, "FuelDialog")), seconds=ref_to(below(fuel, "Seconds"), "Text"),
                levelFailReasonText=ref_to(below(layer, "FailDialog/Box/Reason"), "Text"))


def level_hud():
    hud = Scripts(obj("Panel"), obj("Map"), obj("Cameras", [comp("CameraController")]),
                  obj("OptionsScreen", [fill(), comp("OptionsScreen")]))   # it builds its own widgets when opened
    timer = obj("Timer")
    main, overlay, layer = main_panel(hud), map_overlay(hud), dialogs(hud)
    hud.panel["components"] = [game_control(timer, main, layer)]
    timer["components"] = [timer_script(main, layer)]
    hud.map["components"] = map_components(main, overlay)
    # HudBindings writes the player's own keys into the captions that name them.
    bindings = comp("HudBindings", keyHints=[path_to(below(main, "VehicleControls/TiltHint/Caption"))])
    canvas = obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720]), bindings],
                 [main, overlay, layer, hud.options])
    return obj("LevelHud", children=[hud.panel, timer, hud.map, hud.cameras, canvas])


def object_paths(node, parent=""):
    """(id of each object, its path) through the tree under `node`."""
    path = parent + node["name"]
    yield id(node), path
    for child in node.get("children", ()):
        yield from object_paths(child, path + "/")


def layout(node, paths, depth=0):
    """One object as text: its fields a line each and its components a line each, its children
    nested one step (two spaces) further in."""
    pad = " " * depth

    def value(v):
        return json.dumps(v, default=paths)

    items = []
    for key, v in node.items():
        if key == "children":
            nested = ",\n".join(layout(child, paths, depth + 2) for child in v)
            items.append(f'{pad} "children": [\n{nested}\n{pad} ]')
        elif key == "components":
            lines = ",\n".join(f"{pad}   {value(c)}" for c in v)
            items.append(f'{pad} "components": [\n{lines}\n{pad} ]')
        else:
            items.append(f"{pad} {json.dumps(key)}: {value(v)}")
    return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"


def template_text(root):
    """The template file's text; a reference to an object outside the tree, or to a path that
    names more than one object, is a ValueError."""
    paths, placed = {}, collections.Counter()
    for key, path in object_paths(root):
        if key in paths:
            raise ValueError(f"{path} is placed in the tree twice (also at {paths[key]})")
        paths[key] = path
        placed[path] += 1

    def path_of(ref):
        if not isinstance(ref, PathTo):
            raise TypeError(f"cannot write {ref!r} into a template")
        path = paths.get(id(ref.node))
        if path is None:
            raise ValueError(f"{ref.node['name']} is referenced but not in the {root['name']} template")
        if placed[path] > 1:
            raise ValueError(f"{path} names {placed[path]} objects; a reference to it is ambiguous")
        return path

    return layout(root, path_of) + "\n"


def write_template(root):
    with open(os.path.join(content_dir("templates"), root["name"] + ".json"), "w") as f:
        f.write(template_text(root))


def main():
    write_template(level_hud())


if __name__ == "__main__":
    main()
