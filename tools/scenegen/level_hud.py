"""The level's control panel (the LevelHud template bound to the scene), the bay's bar and the overlay."""
from ui import RED, comp, fill, image, label, obj, panel, rect, ref


HUD = "Hud/Canvas"   # the control panel's canvas, from the LevelHud template


def hud(mins):
    """The level's control panel, HUD and dialogs: the shared template, bound to this scene."""
    return {"template": "LevelHud", "name": "Hud", "overrides": [
        {"path": "Panel", "fields": {"GameControl": {"sound": ref("SoundManager", "SoundManager")}}},
        {"path": "Timer", "fields": {"TimeerScript": {"gamecond": ref("LevelEnd", "GameCompleteScript"),
                                                      "levelsMin": mins}}},
        {"path": "Cameras", "fields": {"CameraController": {"smooth": ref("FollowCamera", "SmoothFollow1"),
                                                            "chaseCam": ref("MainCamera", "ChaseCamera")}}},
        {"path": "Map", "fields": {"MapManager": {"MainCamera": "MainCamera"}}},
    ]}


def bay_hud():
    """The bay's bar, filling while all four corners of the bus are inside the lines. Its canvas
    sorts under the control panel's, so the level's dialogs cover it."""
    return obj("BayHud", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortOrder=-1)], [
        panel("BayPanel", rect((0.5, 0.5), (0, 150), (420, 84)), children=[
            label("Line", "Park inside the lines and hold still", rect((0.5, 1), (0, -20), (400, 30)), 22),
            panel("Track", rect((0.5, 0), (0, 22), (380, 22)), "#0b1018cc", radius=10),
            obj("Bar", [rect((0.5, 0), (0, 22), (380, 22)),
                        image("#f1c40fff", radius=10, fillMethod="Horizontal", fillAmount=0, raycastTarget=False)]),
        ], active=False),
    ])


def overlay():
    """What the level shows over the panel: the stop's fade, the turn-round hint, the frame time."""
    return obj("Overlay", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortOrder=5)], [
        label("TurnAround", "Wrong way! Turn around", rect((0.5, 0.65), size=(600, 40)), 30, RED, active=False),
        label("Fps", "", rect((0, 0), (90, 14), (180, 24)), 14, "#ffffffaa"),
        obj("Fade", [fill(), image("#00000000", shape="Rectangle", raycastTarget=False),
                     comp("ClipAnimation", clips=["fade 1.2"],
                          tracks=["fade 0 Image.color 0:0,0,0,0 0.5:0,0,0,0.85 1.2:0,0,0,0"],
                          bones=["Overlay/Fade"])]),
    ])
