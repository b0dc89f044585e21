"""The bus's controls on the HUD: steering by buttons, the wheel or tilt (one set shows, by the
chosen scheme), the pedals, the gearbox, indicators, horn, radio, door and the speedometer.
Keys and pad buttons are the desktop's way to press the same buttons."""
from hud_widgets import (AMBER, BACKING, BLUE, GO, GOLD, HINT, MUTED, ORANGE, SLATE, STOP, button, decal, image, label,
                         path_to, pinned, ref_to, text)
from ui import comp, fill, obj

LEFT_BOTTOM, RIGHT_BOTTOM, CENTRE, TOP_CENTRE, BOTTOM_CENTRE = (0, 0), (1, 0), (0.5, 0.5), (0.5, 1), (0.5, 0)

# The right-hand column of pedals and switches: x of each column from the screen's right edge.
COLUMN_X = (-30, -155, -280)
SWITCH_ROW_Y = 245   # horn, radio and door above the pedals
PEDAL_WIDTH = 110

# The gear switch: the current gear above, the button that shifts to the other one below.
GEAR = (90, 64)
SHIFT = (90, 56)

SIGNAL_Y = -96   # the indicators' row, below the top bar
SIGNAL = (80, 56)
WHEEL_SPOKE = "#8a939e"


def steering_buttons(panel):
    def arrow(name, x, caption, side, key, pad):
        return button(name, pinned(LEFT_BOTTOM, (x, 30), (120, 120)), caption, panel, shape="Circle", caption_size=48,
                      onPress=side + "ButtonPressed", onRelease=side + "ButtonReleased", keys=[key, side],
                      padButtons=[pad])

    return [arrow("LeftButton", 30, "<", "Left", "A", "DpadLeft"),
            arrow("RightButton", 170, ">", "Right", "D", "DpadRight")]


def steering_wheel():
    """The on-screen wheel, turned by dragging it round its centre."""
    wheel = obj("SteeringWheel", [pinned(LEFT_BOTTOM, (160, 280), (200, 200), pivot=CENTRE),
                                  image("#2b2f36", "Ring", ringThickness=34), comp("PointerEvents")], [
        decal("Spoke", pinned(CENTRE, (0, 0), (170, 22)), WHEEL_SPOKE),
        decal("LowerSpoke", pinned(BOTTOM_CENTRE, (0, 12), (22, 90)), WHEEL_SPOKE),
        decal("Hub", pinned(CENTRE, (0, 0), (56, 56)), "#4a525c", "Circle"),
        decal("Top", pinned(TOP_CENTRE, (0, -6), (30, 22)), GOLD),
    ])
    wheel["components"].append(comp("SteeringWheel", UI_Element=ref_to(wheel, "Image")))
    return wheel


def tilt_hint():
    """Shown instead of steering controls while the bus steers by tilt; the caption's {tilt_*}
    names become the keys that tilt it on a desktop."""
    return obj("TiltHint", [pinned(LEFT_BOTTOM, (30, 30), (260, 110)),
                            image(HINT + "cc", cornerRadius=18, raycastTarget=False)], [
        label("Caption", "TILT TO STEER\n({tilt_left} / {tilt_right} keys)", fill(), 26),
    ], active=False)


def pedals(panel):
    def pedal(name, column, height, caption, color, op, keys, pad, caption_size=None):
        return button(name, pinned(RIGHT_BOTTOM, (COLUMN_X[column], 30), (PEDAL_WIDTH, height)), caption, panel,
                      color, caption_size or 22, onPress=op + "Pressed", onRelease=op + "Released", keys=keys,
                      padButtons=[pad])

    return [pedal("RaceButton", 0, 200, "GO", GO, "RaceButton", ["W", "Up"], "RightShoulder", 30),
            pedal("ReverseButton", 1, 130, "REV", BLUE, "ReverseButton", ["S", "Down"], "LeftShoulder", 24),
            pedal("HandBrake", 2, 90, "BRAKE", STOP, "BreakButton", ["Space"], "B")]


def gearbox(panel):
    """The manual gearbox, over the brake (which only the automatic one shows)."""
    def gear(name, anchor, y, size, caption, color, op, key, active=True):
        return button(name, pinned(anchor, (0, y), size), caption, panel, color, 36 if size == GEAR else 20,
                      active=active, onPress=op, keys=[key])

    return obj("GearBox", [pinned(RIGHT_BOTTOM, (COLUMN_X[2], 30), (PEDAL_WIDTH, 150)), image("#222a33cc")], [
        gear("DriveGear", TOP_CENTRE, -8, GEAR, "D", GO, "DriveGearPress", "G"),
        gear("ReverseGear", TOP_CENTRE, -8, GEAR, "R", BLUE, "ReverseGearPress", "G", active=False),
        gear("DriveGearActive", BOTTOM_CENTRE, 8, SHIFT, "to D", SLATE, "DriveGearActivePress", "V", active=False),
        gear("ReverseGearActive", BOTTOM_CENTRE, 8, SHIFT, "to R", SLATE, "ReverseActivePress", "V"),
    ])


def signals(panel):
    """The indicators and the hazard lights: each lights its Lit picture while it blinks."""
    def signal(name, x, caption, op, key, lit):
        return button(name, pinned(TOP_CENTRE, (x, SIGNAL_Y), SIGNAL), caption, panel,
                      children=[decal("Lit", fill(), lit, active=False)], onClick=op, keys=[key])

    return [signal("LeftSignal", -100, "<=", "leftSignal", "Q", AMBER),
            signal("ParkingSignal", 0, "/!\\", "ParkingSignal", "X", "#ff5a00"),
            signal("RightSignal", 100, "=>", "rightSignal", "E", AMBER)]


def switches(panel):
    def switch(name, column, caption, color, **bindings):
        return button(name, pinned(RIGHT_BOTTOM, (COLUMN_X[column], SWITCH_ROW_Y), (PEDAL_WIDTH, 60)), caption, panel,
                      color, 20, **bindings)

    return [switch("Horn", 1, "HORN", ORANGE, onPress="HornBtnClick", onRelease="HornBtnOff", keys=["H"]),
            switch("Radio", 2, "RADIO", BLUE, onClick="radiobtn", keys=["R"]),
            switch("Door", 0, "DOOR", GO, onClick="BusDoor", keys=["F"])]


def speedometer():
    """The speed in km/h; the needle turns about its foot at the dial's centre."""
    return obj("Speedometer", [pinned(BOTTOM_CENTRE, (0, 20), (170, 170)),
                               image(BACKING, "Circle", raycastTarget=False)], [
        decal("Dial", pinned(CENTRE, (0, 0), (150, 150)), "#5a6675", "Ring", ringThickness=6),
        decal("Needle", pinned(CENTRE, (0, 0), (8, 70), pivot=BOTTOM_CENTRE), "#ff3b30", cornerRadius=3),
        obj("Speed", [pinned(BOTTOM_CENTRE, (0, 22), (120, 40)), text("0", 30)]),
        obj("Unit", [pinned(BOTTOM_CENTRE, (0, 8), (120, 20)), text("km/h", 14, MUTED)]),
    ])


def vehicle_controls(panel):
    """Every control of the bus; `panel` (the GameControl's object) answers their presses."""
    arrows, wheel, tilt = steering_buttons(panel), steering_wheel(), tilt_hint()
    children = (arrows + [wheel, tilt] + pedals(panel) + [gearbox(panel)] + signals(panel) + switches(panel)
                + [speedometer()])
    return obj("VehicleControls", [fill(), comp("ControlSchemeView", buttonControls=[path_to(a) for a in arrows],
                                                wheelControls=[path_to(wheel)], tiltControls=[path_to(tilt)])],
               children)

