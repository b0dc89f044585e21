#!/usr/bin/env python3
"""Writes the four menu scenes: content/scenes/MainMenu.json, ModeSelection.json, LevelMap.json
and Garage.json. Run from anywhere: tools/scenegen/menus.py"""
import os

from buses import BUSES, bars, model_name, shut_doors
from ui import (BLUE, DIM, GREEN, GREY, INK, PANEL, RED, WHITE, YELLOW, box, button, camera, canvas, comp, content_dir, fill,
                image, label, obj, panel, rect, ref, sound_manager, sun, write)

CONTENT = content_dir("scenes")


def doors():
    """The parked bus's closed door leaves (its doorways are open in the model)."""
    return [box(name, at, size, "#22313fb0", castShadows=False) for name, at, size in shut_doors()]


def backdrop(bus, eye=(9, 3.2, -11), target=(0, 1.4, 0)):
    """A bus parked on a square of street in the sun: the menus' 3D background."""
    return [
        camera("MenuCamera", eye, target, fov=45),
        sun(),
        box("Ground", (0, -0.05, 0), (80, 0.1, 80), "#5b8c4aff"),
        box("Street", (0, 0.0, 0), (14, 0.02, 80), "#3b3f45ff"),
        box("Kerb", (7.3, 0.08, 0), (0.6, 0.16, 80), "#b5b5b0ff"),
        box("Pavement", (10.5, 0.06, 0), (6, 0.12, 80), "#c9c3b6ff"),
        obj("Shelter", [comp("Model", kind="building", primary="#d9d4c7ff", size=[10, 9, 8])], position=(16, 0, 14)),
        obj("Tree1", [comp("Model", kind="tree", height=6)], position=(11, 0, -6)),
        obj("Tree2", [comp("Model", kind="tree", height=7)], position=(12, 0, 6)),
        obj("Lamp", [comp("Model", kind="street_lamp")], position=(8, 0, 2), rotation=(0, -90, 0)),
        obj("Bus", [comp("Model", model=model_name(BUSES[bus]))], doors(),
            position=(2, 0, 0), rotation=(0, 20, 0)),
    ]


def modal(layer, pass_back=False):
    """Marks a full-screen panel as a modal layer: while it shows, nothing behind it takes a press
    or a key. With pass_back the back key still reaches the screen's script, which answers it."""
    layer["components"].append(comp("ModalLayer", passBackKey=True) if pass_back else comp("ModalLayer"))
    return layer


def mrec_slot(r):
    """The screen's own place for the MREC (the advert is drawn there, never over a control)."""
    return obj("MRecSlot", [r, comp("MRecSlot")])


def loading_overlay(path_prefix, bar_name="LoadingBar"):
    return modal(panel("Loading", fill(), "#10161ff5", shape="Rectangle", active=False, children=[
        label("Title", "Loading...", rect((0.5, 0.55), size=(800, 80)), 44),
        panel("BarBack", rect((0.5, 0.42), size=(720, 28)), "#ffffff30", radius=14, children=[
            obj(bar_name, [fill(), image(YELLOW, "Rounded", 14, fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
        ]),
        mrec_slot(rect((0.5, 0), (0, 150), (300, 250))),  # below the bar
    ]))


def dialog(name, title, message, buttons, size=(620, 340), pass_back=False):
    """A modal dialog: a dimmed screen with a centred card."""
    return modal(panel(name, fill(), DIM, shape="Rectangle", active=False, children=[
        panel("Card", rect(size=size), PANEL, radius=22, children=[
            label("Title", title, rect((0.5, 1), (0, -50), (size[0] - 40, 60)), 38, YELLOW),
            label("Message", message, rect((0.5, 0.55), size=(size[0] - 60, 120)), 26, WHITE),
        ] + buttons),
    ]), pass_back)


# ---------------------------------------------------------------- main menu


def options_screen():
    """The Options screen: it builds its own widgets below this object and stays hidden until opened."""
    return obj("OptionsScreen", [fill(), comp("OptionsScreen")])


def main_menu():
    logic = "MenuLogic"
    settings_path = "Canvas/SettingsDialog"
    options_path = "Canvas/OptionsScreen"

    def menu_button(name, caption, pos, color, keys, press=None, click=None):
        # Main-menu buttons rest at 0.8; those that pass themselves dip to 0.7 while pressed.
        return button(name, rect((0.5, 0), pos, (230, 74)), caption, logic, color, caption_size=28, press=press,
                      release=("buttonUnPress", None), click=click, keys=keys, scale=0.8)

    def toggle(name, caption, y, op, on_name, off_name, on_text="ON", off_text="OFF"):
        return obj(name, [rect((0.5, 0.5), (0, y), (520, 64))], [
            label("Label", caption, rect((0, 0.5), (130, 0), (260, 64)), 28, WHITE, "MiddleLeft"),
            button("Toggle", rect((1, 0.5), (-90, 0), (160, 56)), None, settings_path, GREY,
                   click=(op,), toggle=True, children=[
                       panel(on_name, fill(), GREEN, radius=28, children=[label("Text", on_text, fill(), 24, WHITE)]),
                       panel(off_name, fill(), "#5d6d7eff", radius=28, children=[label("Text", off_text, fill(), 24,
                                                                                          WHITE)]),
                   ]),
        ])

    settings = modal(panel("SettingsDialog", fill(), DIM, shape="Rectangle", active=False, children=[
        panel("Card", rect(size=(700, 600)), PANEL, radius=24, children=[
            label("Title", "SETTINGS", rect((0.5, 1), (0, -50), (600, 60)), 40, YELLOW),
            toggle("Sound", "Sound effects", 170, "soundNext", "SoundOn", "SoundOff"),
            toggle("Music", "Music", 95, "MusicNext", "MusicOn", "MusicOff"),
            toggle("Gearbox", "Gearbox", 20, "TransmissionControl", "Automatic", "Manual", "AUTO", "MANUAL"),
            toggle("Shadows", "Shadows", -55, "ShadowNext", "ShadowOn", "ShadowOff"),
            obj("Tilt", [rect((0.5, 0.5), (0, -135), (520, 64))], [
                label("Label", "Tilt sensitivity", rect((0, 0.5), (130, 0), (260, 64)), 28, WHITE, "MiddleLeft"),
                obj("Slider", [rect((1, 0.5), (-120, 0), (230, 30)),
                               comp("Slider", minValue=0.2, maxValue=3.0, value=1.0, target=settings_path,
                                    onValueChanged="TiltSensitivity", fillColor=YELLOW,
                                    handleColor=WHITE, decreaseKeys=["Left"], increaseKeys=["Right"], keyStep=0.1)]),
            ]),
            button("Close", rect((0.5, 0), (0, 60), (240, 70)), "CLOSE", logic, click=("SettingDialoge_Cancle",),
                   keys=["Escape", "Backspace"]),
        ]),
    ]))
    settings["components"] = [comp("GameSettings", sound=ref("SoundManager", "SoundManager"),
                                   soundActive=settings_path + "/Card/Sound/Toggle/SoundOn",
                                   soundInActive=settings_path + "/Card/Sound/Toggle/SoundOff",
                                   musicActive=settings_path + "/Card/Music/Toggle/MusicOn",
                                   musicInActive=settings_path + "/Card/Music/Toggle/MusicOff",
                                   tiltslider=ref(settings_path + "/Card/Tilt/Slider", "Slider"),
                                   Manual=settings_path + "/Card/Gearbox/Toggle/Manual",
                                   Automatic=settings_path + "/Card/Gearbox/Toggle/Automatic",
                                   ShadowOn=settings_path + "/Card/Shadows/Toggle/ShadowOn",
                                   ShadowOff=settings_path + "/Card/Shadows/Toggle/ShadowOff")] + settings["components"]

    exit_dialog = dialog("ExitDialog", "LEAVING ALREADY?", "The passengers will miss you.", [
        button("Yes", rect((0.5, 0), (-130, 70), (220, 70)), "YES", logic, RED, WHITE, click=("yesButton",),
               keys=["Y"]),
        button("No", rect((0.5, 0), (130, 70), (220, 70)), "NO", logic, GREEN, WHITE, click=("noButton",),
               keys=["N"]),
    ], pass_back=True)   # the back key flips it: the menu's script answers it

    ui = canvas("Canvas", [
        panel("TitleBand", rect((0.5, 1), (0, -120), (760, 150)), "#1d2430d9", radius=30, children=[
            label("Title", "CITY BUS", rect((0.5, 0.6), size=(700, 90)), 84, YELLOW),
            label("Subtitle", "Drive the city. Pick them up. Get them there.", rect((0.5, 0.18), size=(700, 40)), 24),
        ]),
        button("Play", rect((0.5, 0), (0, 250), (340, 120)), "PLAY", logic, YELLOW, INK, 54,
               press=("PlayClicked", None), release=("buttonUnPress", None), keys=["Enter", "Space"], scale=0.8),
        menu_button("Settings", "SETTINGS", (-390, 110), BLUE, ["S"], click=("SettngBtn",)),
        menu_button("RateUs", "RATE US", (-130, 110), BLUE, ["R"], press=("feedBack", None)),
        menu_button("MoreApps", "MORE GAMES", (130, 110), BLUE, ["M"], press=("MoreApps", None)),
        menu_button("Exit", "EXIT", (390, 110), RED, ["X"], click=("exitButton",)),
        button("Privacy", rect((0, 0), (110, 30), (200, 40)), "Privacy policy", logic, "#1d243099", WHITE, 20,
               click=("openPrivacy",)),
        # Bottom right, clear of the banner advert at the bottom centre (a covered button's key
        # would tap the advert instead).
        button("Options", rect((1, 0), (-140, 34), (230, 56)), "OPTIONS", options_path, BLUE, WHITE, 26,
               click=("OptionsScreen.Open",), keys=["O"]),
        exit_dialog,
        settings,
        options_screen(),
    ])
    return backdrop(0) + [
        sound_manager("menu"),
        obj(logic, [comp("MainMenuScipt", sound=ref("SoundManager", "SoundManager"),
                         exitDialogue="Canvas/ExitDialog", SettingDialoge=settings_path)]),
        ui,
    ]


# ---------------------------------------------------------------- mode selection


def mode_selection():
    logic = "ModeLogic"

    def card(name, title, blurb, op, colour, x, key):
        return button(name, rect((0.5, 0.5), (x, 40), (440, 330)), None, logic, colour, click=(op,), keys=[key],
                      children=[
                          label("Title", title, rect((0.5, 1), (0, -70), (400, 70)), 50, WHITE),
                          label("Blurb", blurb, rect((0.5, 0.4), size=(380, 140)), 24, WHITE),
                          label("Key", "[" + key + "]", rect((0.5, 0), (0, 30), (200, 30)), 20, "#ffffffaa"),
                      ])

    ui = canvas("Canvas", [
        panel("HeadingBand", rect((0.5, 1), (0, -70), (820, 90)), "#1d2430d9", radius=26, children=[
            label("Heading", "CHOOSE YOUR SHIFT", fill(), 52, YELLOW)]),
        label("Chosen", "", rect((0.5, 0), (0, 175), (800, 40)), 28, WHITE),
        card("Career", "CAREER", "Ten levels of routes,\nstops and passengers.", "CareerMode", BLUE, -250, "C"),
        card("FreeRide", "FREE RIDE", "No timetable.\nA 29-minute tank\nand the whole city.", "FreeMOde", GREEN,
             250, "F"),
        button("Play", rect((0.5, 0), (160, 90), (280, 90)), "PLAY", logic, YELLOW, INK, 40, click=("Play",),
               keys=["Enter", "Space"]),
        button("Back", rect((0.5, 0), (-160, 90), (280, 90)), "BACK", logic, GREY, WHITE, 40, click=("Back",),
               keys=["Escape", "Backspace"]),
        loading_overlay("Canvas"),
    ])
    return backdrop(1, eye=(-10, 4, -9)) + [
        sound_manager("menu"),
        obj(logic, [comp("ModeSelection", sound=ref("SoundManager", "SoundManager"), loading="Canvas/Loading",
                         loadingbar=ref("Canvas/Loading/BarBack/LoadingBar", "Image"),
                         chosenText=ref("Canvas/Chosen", "Text"))]),
        ui,
    ]


# ---------------------------------------------------------------- level map


def level_map():
    logic = "LevelLogic"
    levels, locks = [], []
    for k in range(1, 11):
        col, row = (k - 1) % 5, (k - 1) // 5
        pos = (-440 + col * 220, 90 - row * 190)
        r = rect((0.5, 0.5), pos, (170, 150))
        levels.append(button("Level" + str(k), r, None, logic, YELLOW, click=("LevelSelect", k),
                             keys=[str(k % 10)], children=[
                                 label("Number", str(k), rect((0.5, 0.58), size=(150, 80)), 64, INK),
                                 label("Caption", "LEVEL", rect((0.5, 0.18), size=(150, 30)), 22, INK),
                             ]))
        # Opaque, so the level's caption under the padlock does not show through in pieces.
        locks.append(button("Lock" + str(k), r, None, logic, "#1d2430ff", click=("LockClicked",), children=[
            obj("Shackle", [rect((0.5, 0.62), size=(54, 50)), image("#bdc3c7ff", "Ring", ringThickness=9)]),
            panel("Body", rect((0.5, 0.4), size=(76, 56)), "#bdc3c7ff", radius=8),
        ]))
    ui = canvas("Canvas", [
        panel("HeadingBand", rect((0.5, 1), (0, -75), (760, 120)), "#1d2430d9", radius=26, children=[
            label("Heading", "LEVEL MAP", rect((0.5, 1), (0, -40), (700, 60)), 52, YELLOW),
            label("Chosen", "", rect((0.5, 0), (0, 25), (700, 36)), 26)]),
        label("Hint", "", rect((0.5, 0), (0, 160), (800, 30)), 20, active=False),
        obj("Levels", [fill()], levels),
        obj("Locks", [fill()], locks),
        button("Start", rect((0.5, 0), (170, 80), (300, 90)), "START", logic, GREEN, WHITE, 42,
               press=("StartClicked", None), release=("ButtonReleased", None), keys=["Enter", "Space"]),
        button("Back", rect((0.5, 0), (-170, 80), (300, 90)), "BACK", logic, GREY, WHITE, 42,
               press=("BackClicked", None), release=("ButtonReleased", None), keys=["Escape", "Backspace"]),
        dialog("LockDialog", "LOCKED", "Finish the level before it to open this one.", [
            button("Ok", rect((0.5, 0), (0, 70), (240, 70)), "OK", logic, press=("LockDialogeOkBtn", None),
                   keys=["Enter", "Escape"]),
        ]),
        loading_overlay("Canvas"),
    ])
    return backdrop(2, eye=(12, 9, -14)) + [
        sound_manager("menu"),
        obj(logic, [comp("LevelSelectionScript", levels="Canvas/Levels", levelsLock="Canvas/Locks",
                         sound=ref("SoundManager", "SoundManager"), lockDialog="Canvas/LockDialog",
                         loading="Canvas/Loading", videoWarningText="Canvas/Hint",
                         chosenText=ref("Canvas/HeadingBand/Chosen", "Text"),
                         startButton=ref("Canvas/Start", "Button"))]),
        ui,
    ]


# ---------------------------------------------------------------- garage


def garage():
    logic = "GarageLogic"
    vehicles = [obj("Bus" + str(i), [comp("Model", model=model_name(b))], doors(),
                    active=(i == 0)) for i, b in enumerate(BUSES)]
    stats = [bars(b) for b in BUSES]

    def stat(name, caption, y):
        return obj(name + "Row", [rect((0, 0.5), (230, y), (400, 40))], [
            label("Label", caption, rect((0, 0.5), (60, 0), (120, 40)), 22, WHITE, "MiddleLeft"),
            panel("Back", rect((0, 0.5), (260, 0), (260, 20)), "#ffffff30", radius=10, children=[
                obj(name, [fill(), image(YELLOW, "Rounded", 10, fillMethod="Horizontal", fillAmount=0)]),
            ]),
        ])

    # The arrows flank BUY, which keeps the lower left free for the MREC the level map leaves up.
    def arrow(name, caption, x, op, key):
        return button(name, rect((0.5, 0), (x, 120), (90, 80)), caption, logic, "#1d2430cc", YELLOW, 60,
                      press=(op, None), release=("ButtonReleased", None), keys=[key])

    ui = canvas("Canvas", [
        label("Heading", "GARAGE", rect((0.5, 1), (0, -55), (600, 70)), 52, YELLOW),
        panel("CashBox", rect((1, 1), (-150, -55), (260, 60)), "#1d2430d9", radius=30, children=[
            label("Label", "CASH", rect((0, 0.5), (45, 0), (80, 50)), 22, WHITE),
            label("Cash", "0", rect((0.5, 0.5), (30, 0), (170, 50)), 32, YELLOW, "MiddleCenter"),
        ]),
        panel("Stats", rect((0, 1), (250, -215), (460, 240)), "#1d2430c0", radius=20, children=[
            stat("SpeedBar", "SPEED", 80), stat("EngineBar", "ENGINE", 27), stat("SteerBar", "STEERING", -26),
            stat("PowerBar", "POWER", -79),
        ]),
        arrow("Prev", "<", -250, "PrevVehicle", "Left"),
        arrow("Next", ">", 250, "NextVehicle", "Right"),
        mrec_slot(rect((0, 0), (180, 257), (300, 244))),  # between the stats and BACK
        panel("LockBadge", rect((0.5, 0.5), (380, 110), (220, 70)), "#c0392bee", radius=35, children=[
            label("Text", "LOCKED", fill(), 30, WHITE)]),
        label("Price", "", rect((0.5, 0), (0, 190), (400, 50)), 34, YELLOW),
        button("Buy", rect((0.5, 0), (0, 120), (260, 80)), "BUY", logic, GREEN, WHITE, 38,
               click=("BuyBtn", None), keys=["B"]),
        button("Play", rect((1, 0), (-170, 80), (260, 90)), "DRIVE", logic, YELLOW, INK, 40,
               press=("Play", None), release=("ButtonReleased", None), keys=["Enter", "Space"]),
        button("Back", rect((0, 0), (170, 80), (260, 90)), "BACK", logic, GREY, WHITE, 40,
               press=("Back", None), release=("ButtonReleased", None), keys=["Escape", "Backspace"]),
        button("WatchVideo", rect((1, 1), (-150, -130), (260, 60)), "+500 VIDEO", logic, BLUE, WHITE, 26,
               click=("WatchVideo",), keys=["V"], active=False),
        dialog("LockedDialog", "BUS LOCKED", "Buy this bus before you drive it.", [
            button("Ok", rect((0.5, 0), (0, 70), (240, 70)), "OK", logic, click=("lockedOKBtn", None),
                   keys=["Enter", "Escape"])]),
        dialog("CashWarning", "NOT ENOUGH CASH", "Finish levels or watch a video to earn more.", [
            button("Ok", rect((0.5, 0), (0, 70), (240, 70)), "OK", logic, click=("CashWarningBack",),
                   keys=["Enter", "Escape"])]),
        dialog("Congrats", "NEW BUS!", "", [
            button("Ok", rect((0.5, 0), (0, 70), (240, 70)), "OK", logic, click=("Congrats_Ok",),
                   keys=["Enter", "Escape"])]),
    ])
    garage_logic = comp(
        "vehicleSelection", vehiclelock="Canvas/LockBadge", lockedDialoge="Canvas/LockedDialog",
        vehicle="Vehicles", cashtext=ref("Canvas/CashBox/Cash", "Text"), vehicleprice=ref("Canvas/Price", "Text"),
        Buybtn="Canvas/Buy", vehicleprices=[b["price"] for b in BUSES], sound=ref("SoundManager", "SoundManager"),
        cashWaringDialoge="Canvas/CashWarning", ConratulationDialoge="Canvas/Congrats",
        ConratulationDialoge_text=ref("Canvas/Congrats/Card/Message", "Text"),
        SpeedBar=ref("Canvas/Stats/SpeedBarRow/Back/SpeedBar", "Image"),
        engineBar=ref("Canvas/Stats/EngineBarRow/Back/EngineBar", "Image"),
        SteerBar=ref("Canvas/Stats/SteerBarRow/Back/SteerBar", "Image"),
        Powerbar=ref("Canvas/Stats/PowerBarRow/Back/PowerBar", "Image"),
        SpeedBarValue=[s["speed"] for s in stats], EngineBarValue=[s["engine"] for s in stats],
        SteerBarValue=[s["steer"] for s in stats], PowerBarValue=[s["power"] for s in stats],
        rewardedVideoBtn=["Canvas/WatchVideo"])
    scene = [
        camera("GarageCamera", (13, 4.2, -15), (-1.5, 1.2, 0.5), fov=40, background="#2b2f36ff", clear="color"),
        sun((55, -40, 0)),
        box("Floor", (0, -0.05, 0), (40, 0.1, 40), "#6b6f76ff"),
        box("BackWall", (0, 5, 12), (40, 10, 0.4), "#3d434cff"),
        box("SideWall", (-12, 5, 0), (0.4, 10, 40), "#464c55ff"),
        box("Turntable", (0, 0.02, 0), (15, 0.06, 15), "#8a9099ff"),
        obj("Vehicles", [], vehicles, rotation=(0, 25, 0)),
        sound_manager("menu"),
        obj(logic, [garage_logic]),
        ui,
    ]
    return scene


def main():
    write(os.path.join(CONTENT, "MainMenu.json"), main_menu())
    write(os.path.join(CONTENT, "ModeSelection.json"), mode_selection())
    write(os.path.join(CONTENT, "LevelMap.json"), level_map())
    write(os.path.join(CONTENT, "Garage.json"), garage())


if __name__ == "__main__":
    main()
