"""The level's dialogs: the objective, pause, the choice of controls, low fuel, level complete,
level failed and the rating request. Each is a modal layer (the back key still reaches the
GameControl, which answers it) over a dimmed screen, with its card in the middle."""
from hud_widgets import ALERT, BLUE, CARD, DIM, GO, GOLD, ORANGE, SLATE, button, image, label, pinned, text
from ui import comp, fill, obj

CENTRE, TOP, BOTTOM = (0.5, 0.5), (0.5, 1), (0.5, 0)
TITLE_SIZE = 36
PAUSE_ROW = 66   # the pause card's buttons stack upward from its foot, one every 66 px


def dialog(name, size, title, line, children, box_y=0, line_y=-80, mrec=False):
    """A hidden dialog: `title` and `line` at the top of a card of `size`, then `children`. With
    `mrec` it keeps a slot on the left where the MREC advert shows."""
    width = size[0]
    box = obj("Box", [pinned(CENTRE, (0, box_y), size), image(CARD, cornerRadius=18)], [
        label("Title", title, pinned(TOP, (0, -20), (width - 40, 50)), TITLE_SIZE, GOLD),
        label("Line", line, pinned(TOP, (0, line_y), (width - 60, 90)), wrap=True),
    ] + children)
    slot = [obj("MRecSlot", [pinned((0, 0.5), (10, 0), (240, 250)), comp("MRecSlot")])] if mrec else []
    return obj(name, [fill(), image(DIM, "Rectangle"), comp("ModalLayer", passBackKey=True)], slot + [box],
               active=False)


def choice(name, pos, size, caption, target, color, **bindings):
    """One of a card's buttons, placed from the card's foot."""
    return button(name, pinned(BOTTOM, pos, size), caption, target, color, **bindings)


def main_menu_button(hud, pos, size):
    return choice("MainMenu", pos, size, "MAIN MENU", hud.panel, SLATE, onPress="MainMenuClicked",
                  onRelease="ButtonReleased", keys=["M"])


def objective(hud):
    return dialog("Objective", (620, 300), "Level",
                  "Pick up the passengers at the first stop and drive them to the next one.", [
                      choice("Ok", (0, 24), (200, 64), "OK", hud.panel, GO, onClick="objectiveok", keys=["Enter"],
                             padButtons=["A"]),
                  ])


def pause(hud):
    def row(k):
        return (0, 32 + PAUSE_ROW * k)

    size = (300, 56)
    return dialog("Pause", (520, 446), "Paused", "", [
        choice("Resume", row(4), size, "RESUME", hud.panel, GO, onClick="ResumeButtonClicked", keys=["P", "Enter"],
               padButtons=["Start"]),
        choice("Controls", row(3), size, "CONTROLS", hud.panel, BLUE, onClick="objectiveok", keys=["K"]),
        choice("Restart", row(2), size, "RESTART", hud.panel, ORANGE, onPress="RestartButtonClicked",
               onRelease="ButtonReleased", keys=["R"]),
        main_menu_button(hud, row(1), size),
        choice("Options", row(0), size, "OPTIONS", hud.options, BLUE, onClick="OptionsScreen.Open", keys=["O"]),
    ], box_y=33, mrec=True)


def control_choice(hud):
    """The three control schemes, picked by press, by key 1 to 3 or by pad button."""
    def scheme(name, x, caption, op, key, pad):
        return choice(name, (x, 40), (210, 150), caption, hud.panel, BLUE, onClick=op, keys=[key], padButtons=[pad])

    return dialog("ControlChoice", (760, 320), "Choose your controls", "", [
        scheme("Tilt", -240, "1  TILT", "TiltControl", "1", "X"),
        scheme("Wheel", 0, "2  WHEEL", "SteeringControl", "2", "Y"),
        scheme("Buttons", 240, "3  BUTTONS", "ButtonControl", "3", "A"),
    ], mrec=True)


def fuel_dialog(hud):
    """Offered when the fuel runs low: a rewarded video fills the tank."""
    return dialog("FuelDialog", (620, 340), "Low fuel!", "Watch a short video to fill the tank?", [
        label("Warning", "No video is available right now.", pinned(BOTTOM, (0, 110), (560, 40)), 22, ALERT,
              active=False),
        choice("WatchVideo", (-140, 28), (240, 64), "WATCH VIDEO", hud.panel, GO, onClick="FuelWatchVideo",
               keys=["Enter", "Y"]),
        choice("No", (140, 28), (240, 64), "NO THANKS", hud.panel, SLATE, onClick="FuelDialogeNo", keys=["N"]),
    ])


def complete_dialog(hud):
    return dialog("CompleteDialog", (620, 400), "Level complete!", "", [
        obj("TotalCash", [pinned(TOP, (0, -170), (560, 56)), text("", 40, GOLD)]),
        choice("Next", (0, 100), (300, 60), "NEXT LEVEL", hud.panel, GO, onPress="NextLevelButtonClicked",
               onRelease="ButtonReleased", keys=["Enter"], padButtons=["A"]),
        choice("Restart", (-160, 28), (240, 56), "PLAY AGAIN", hud.panel, ORANGE, onPress="LevelCompleteRestart",
               onRelease="ButtonReleased", keys=["R"]),
        main_menu_button(hud, (160, 28), (240, 56)),
    ], line_y=-76, mrec=True)


def fail_dialog(hud):
    """Level failed; the TimeerScript writes the reason."""
    return dialog("FailDialog", (620, 340), "Level failed", "", [
        obj("Reason", [pinned(TOP, (0, -90), (560, 60)), text("", 30, ALERT)]),
        choice("Restart", (-160, 28), (240, 60), "RESTART", hud.panel, ORANGE, onPress="RestartButtonClicked",
               onRelease="ButtonReleased", keys=["Enter", "R"], padButtons=["A"]),
        main_menu_button(hud, (160, 28), (240, 60)),
    ], mrec=True)


def rate_us(hud):
    return dialog("RateUs", (560, 300), "Enjoying the ride?", "Tell us with a rating in the store.", [
        choice("LikeIt", (-130, 28), (220, 60), "I LIKE IT", hud.panel, GO, onClick="RateUs_IlikeIt", keys=["Enter"]),
        choice("NotNow", (130, 28), (220, 60), "NOT NOW", hud.panel, SLATE, onClick="RateUs_NotNow", keys=["N"]),
    ])


def dialogs(hud):
    return obj("Dialogs", [fill()], [objective(hud), pause(hud), control_choice(hud), fuel_dialog(hud),
                                     complete_dialog(hud), fail_dialog(hud), rate_us(hud)])

