"""The level HUD's look and the widgets it is made of: captions in one bold font, flat six-digit
colours, rectangles pinned by their own corner. References between objects are taken from the
tree itself (`path_to`, `ref_to`) and become "LevelHud/..." paths only when the template is written."""
from ui import comp, fill, obj, rect

FONT = "DejaVuSans-Bold"

# Text
WHITE = "#ffffff"
GOLD = "#ffd23f"      # titles, the cash sign, the stop call
MUTED = "#b8c2cc"     # small print: seconds left, the speed's unit
ALERT = "#ff6b5e"     # why a level failed, no video to watch
FUEL = "#3cc85a"      # the fuel bar and its percentage

# Buttons, by what they do
SLATE = "#3b4656"     # the plain ones: pause, camera, map, signals, going back
GO = "#2e9d4a"        # forward: drive, the door, OK, next level
BLUE = "#2f6fb0"      # choices: reverse, radio, the control schemes
ORANGE = "#e08a1e"    # horn, restart, fast forward
STOP = "#c8372d"      # brake, close the map
AMBER = "#ffb000"     # a lit indicator

# Panels
BACKING = "#10161dcc"  # behind readouts over the street
DIM = "#00000088"      # behind a dialog
CARD = "#1d2b3acc"     # a dialog's card
HINT = "#1d2430"       # a hint card, with its own alpha

CAPTION = 24           # the font size of most captions and dialog lines


class PathTo:
    """Where `node` sits in the template, written as its "LevelHud/..." path."""

    def __init__(self, node):
        self.node = node


def path_to(node):
    return PathTo(node)


def ref_to(node, type_):
    """A reference to the component `type_` on `node`."""
    return {"object": PathTo(node), "type": type_}


def below(node, path):
    """The object at `path` ("Box/Warning") under `node`."""
    for name in path.split("/"):
        matches = [child for child in node.get("children", []) if child["name"] == name]
        if len(matches) != 1:
            raise ValueError(f"{node['name']} has {len(matches)} children named {name!r} (looking for {path})")
        node = matches[0]
    return node


def pinned(anchor, pos, size, pivot=None):
    """A rectangle pinned by its own `anchor` corner (or `pivot`) to the same point of its parent."""
    return rect(anchor, pos, size, pivot=pivot or anchor)


def text(value, size=CAPTION, color=WHITE, align="MiddleCenter", wrap=False):
    fields = dict(text=value, font=FONT, fontSize=size, color=color, alignment=align, raycastTarget=False)
    if wrap:
        fields["wrap"] = True
    return comp("Text", **fields)


def label(name, value, r, size=CAPTION, color=WHITE, align="MiddleCenter", active=True, wrap=False):
    return obj(name, [r, text(value, size, color, align, wrap)], active=active)


def image(color, shape="Rounded", **more):
    return comp("Image", shape=shape, color=color, **more)


def decal(name, r, color, shape="Rounded", active=True, **more):
    """A picture that takes no press (the press goes to what lies under it)."""
    return obj(name, [r, image(color, shape, **more, raycastTarget=False)], active=active)


def button(name, r, caption, target, color=SLATE, caption_size=CAPTION, shape="Rounded", radius=None, active=True,
           children=(), **bindings):
    """A button that calls operations on `target` (an object of the tree); `bindings` are the
    Button's fields in the order written: onPress, onRelease, onClick (and its argument), keys,
    padButtons. Its caption lies over its `children`."""
    look = image(color, shape, cornerRadius=radius) if radius else image(color, shape)
    kids = list(children) + [label("Caption", caption, fill(), caption_size)]
    return obj(name, [r, look, comp("Button", target=path_to(target), **bindings)], kids, active=active)
