"""The HUD's main panel, over the street while the bus drives: pause, cash and fuel along the top,
the camera and map buttons with the mini-map on the right, the level's calls in the middle, the
bus's controls, and the first-run guide's hint card."""
from hud_controls import vehicle_controls
from hud_map import minimap_panel
from hud_widgets import (BACKING, FUEL, GOLD, HINT, MUTED, ORANGE, SLATE, below, button, decal, image, label,
                         path_to, pinned, ref_to)
from ui import comp, fill, obj, rect

TOP_LEFT, TOP_RIGHT, TOP_CENTRE, CENTRE = (0, 1), (1, 1), (0.5, 1), (0.5, 0.5)
ROUND_BUTTON = (80, 80)   # pause, camera and map
MARGIN = 20               # between those buttons and the screen's edge


def pause_button(hud):
    return button("PauseButton", pinned(TOP_LEFT, (MARGIN, -MARGIN), ROUND_BUTTON), "II", hud.panel, SLATE, 34,
                  onClick="PauseButtonClicked", keys=["P"], padButtons=["Start"])


def cash_panel():
    return obj("CashPanel", [pinned(TOP_LEFT, (120, -30), (210, 60)), image(BACKING)], [
        label("Caption", "$", pinned((0, 0.5), (12, 0), (60, 40)), 30, GOLD, "MiddleLeft"),
        label("Cash", "0", pinned((1, 0.5), (-12, 0), (150, 40)), 28, align="MiddleRight"),
    ])


def fuel_panel():
    """The fuel left: the bar counts the level's seconds down beside its percentage and the
    seconds. The panel closes when the tank runs dry and opens again when a video fills it."""
    # A 300 s range until the TimeerScript sets the level's own.
    slider = comp("Slider", minValue=0, maxValue=300, value=300, interactable=False, showHandle=False,
                  fillColor=FUEL, backgroundColor="#33404d")
    slide = comp("Animator", parameters=["open", "close"], states=["shown 0", "closing 0.5", "hidden 0"],
                 transitions=["* -> closing close !open", "closing -> hidden exit", "* -> shown open"])
    return obj("FuelPanel", [pinned(TOP_CENTRE, (0, -14), (380, 70)), image(BACKING), slide], [
        label("Caption", "FUEL", pinned(TOP_LEFT, (14, -6), (80, 26)), 20, GOLD, "MiddleLeft"),
        obj("TimeBar", [pinned((0, 0), (14, 12), (260, 22)), slider]),
        label("Percent", "100%", pinned((1, 0), (-12, 8), (90, 30)), 24, FUEL, "MiddleRight"),
        label("Seconds", "", pinned(TOP_RIGHT, (-12, -6), (90, 26)), 18, MUTED, "MiddleRight"),
    ])


def view_buttons(hud):
    """The camera button (held: look around; clicked: the next camera) and the map's."""
    return [
        button("CameraButton", pinned(TOP_RIGHT, (-MARGIN, -MARGIN), ROUND_BUTTON), "CAM", hud.cameras, SLATE, 22,
               onPress="CameraController.cambtnpressed", onRelease="CameraController.cambtnUnpressed",
               onClick="CameraController.CamBtnClick", keys=["C"]),
        button("MapButton", pinned(TOP_RIGHT, (-110, -MARGIN), ROUND_BUTTON), "MAP", hud.map, SLATE, 22,
               onClick="MapManager.zoom", keys=["M"]),
    ]


def level_calls(hud):
    """What the level shows in the middle while it runs: fast forward while passengers board,
    the call to stop, and the bar that fills while the bus waits at a stop."""
    return [
        button("SpeedUp", pinned(CENTRE, (0, -180), (220, 64)), ">> FAST FORWARD", hud.panel, ORANGE, 22, active=False,
               onClick="FastForward", onClickArgument="3", keys=["T"]),
        label("StopHere", "Stop here!", pinned(CENTRE, (0, 140), (600, 60)), 40, GOLD, active=False),
        decal("ParkingBar", pinned(CENTRE, (0, 90), (360, 26)), FUEL, active=False, fillMethod="Horizontal",
              fillAmount=0),
    ]


def guide(hud):
    """The first-run guide: a hint card under the pause button and its skip button below it."""
    node = obj("Guide", [fill()])
    box = obj("Box", [pinned(TOP_LEFT, (MARGIN, -115), (420, 96)),
                      image(HINT + "dd", cornerRadius=18, raycastTarget=False)], [
        label("Hint", "", rect((0, 0), (0, 0), (-24, 0), amax=(1, 1)), 26, GOLD, "MiddleLeft"),
    ], active=False)
    skip = button("Skip", pinned(TOP_LEFT, (MARGIN, -221), (420, 44)), "SKIP GUIDE (Z)", node, "#5d6d7eee", 20,
                  radius=14, active=False, onClick="FirstRunGuide.Skip", keys=["Z"], padButtons=["Back"])
    node["components"].append(comp("FirstRunGuide", panel=ref_to(hud.panel, "GameControl"), box=path_to(box),
                                   hint=ref_to(below(box, "Hint"), "Text"), skip=path_to(skip)))
    node["children"] = [box, skip]
    return node


def main_panel(hud):
    return obj("Main", [fill()], [pause_button(hud), cash_panel(), fuel_panel()] + view_buttons(hud)
               + [minimap_panel(hud)] + level_calls(hud) + [vehicle_controls(hud.panel), guide(hud)])
