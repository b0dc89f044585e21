"""Small builders for scene-file objects: UI widgets on a 1280×720 canvas and 3D props. Each
returns plain dicts in the scene format; the generators compose them and write JSON."""
import json
import math
import os

# Where the generators write: content/ of this tree, or CITYBUS_SCENEGEN_OUT (the drift check
# writes into a temporary folder and compares).
_DEFAULT_CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def content_dir(*parts):
    """The content folder the generators write (joined with `parts`), made when missing."""
    path = os.path.join(os.environ.get("CITYBUS_SCENEGEN_OUT") or _DEFAULT_CONTENT, *parts)
    os.makedirs(path, exist_ok=True)
    return path

INK = "#1d2430ff"
PANEL = "#263447f2"
DIM = "#0b1018b3"
YELLOW = "#f2b21bff"
BLUE = "#2e86deff"
GREEN = "#27ae60ff"
RED = "#e74c3cff"
GREY = "#7f8c8dff"
WHITE = "#f5f6faff"


def obj(name, components=(), children=(), active=True, scale=None, position=None, rotation=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = list(position)
    if rotation is not None:
        t["rotation"] = list(rotation)
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    return {"type": type_, "fields": fields} if fields else {"type": type_}


def ref(path, type_):
    return {"object": path, "type": type_}


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), amax=None, pivot=(0.5, 0.5)):
    """A rectangle: centred on `anchor` at `pos` with `size`, or stretched from `anchor` to
    `amax` (with `size` then the margins' total)."""
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(amax or anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def fill():
    return rect((0, 0), (0, 0), (0, 0), amax=(1, 1))


def image(color, shape="Rounded", radius=14, **more):
    fields = {"color": color, "shape": shape}
    if shape == "Rounded":
        fields["cornerRadius"] = radius
    fields.update(more)
    return comp("Image", **fields)


def text(value, size=28, color=WHITE, align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=color, alignment=align, raycastTarget=False)


def label(name, value, r, size=28, color=WHITE, align="MiddleCenter", active=True):
    return obj(name, [r, text(value, size, color, align)], active=active)


def panel(name, r, color=PANEL, children=(), active=True, shape="Rounded", radius=18):
    return obj(name, [r, image(color, shape, radius)], children, active=active)


def button(name, r, caption, target, color=YELLOW, caption_color=INK, caption_size=30, press=None,
           release=None, click=None, keys=(), scale=None, children=(), active=True, shape="Rounded", toggle=False):
    """A rounded button with a caption. press/release/click are (operation, argument) pairs on
    `target`; an argument of None passes the pressed object (or nothing, by the operation). A
    toggle (an ON / OFF switch) is pressed by Left and Right too while it has the focus."""
    fields = {"target": target}
    for kind, binding in (("onPress", press), ("onRelease", release), ("onClick", click)):
        if binding:
            fields[kind] = binding[0]
            if len(binding) > 1 and binding[1] is not None:
                fields[kind + "Argument"] = str(binding[1])
    if keys:
        fields["keys"] = list(keys)
    if toggle:
        fields["toggle"] = True
    kids = [label("Caption", caption, fill(), caption_size, caption_color)] if caption else []
    return obj(name, [r, image(color, shape), comp("Button", **fields)], kids + list(children), active=active,
               scale=scale)


def canvas(name, children):
    return obj(name, [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)], children)


def look_at(eye, target):
    """Euler degrees (pitch, yaw, 0) that turn +Z from `eye` toward `target`."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def camera(name, eye, target, fov=50, background="#8fc3e8ff", clear="sky", depth=0, extra=None):
    fields = {"fieldOfView": fov, "clearFlags": clear, "backgroundColor": background, "depth": depth}
    fields.update(extra or {})
    return obj(name, [comp("Camera", **fields)], position=eye, rotation=look_at(eye, target))


def sun(rotation=(50, -30, 0), shadows=True):
    return obj("Sun", [comp("Light", intensity=1.0, shadows=shadows)], rotation=list(rotation))


def box(name, position, size, color, rotation=None, **more):
    return obj(name, [comp("MeshRenderer", mesh="box", size=list(size), color=color, **more)], position=position,
               rotation=rotation)


def sound_manager(music="menu", radio=(), ambience=""):
    """The scene's sound manager: a looping music source and an effects source, and with
    `ambience` a looping source for the city around a level (passengers murmur on it too)."""
    fields = dict(source1=ref("SoundManager/Music", "AudioSource"),
                  source2=ref("SoundManager/Effects", "AudioSource"),
                  buttonclick="click", HornSoundclip="horn", screamSoundClip="scream",
                  blinksound="indicator", radiosounds=list(radio), busdoorOpen="door")
    children = [obj("Music", [comp("AudioSource", clip=music, loop=True, playOnAwake=bool(music), volume=0.5)]),
                obj("Effects", [comp("AudioSource", volume=1.0)])]
    if ambience:
        fields.update(ambience=ref("SoundManager/Ambience", "AudioSource"), murmurclip="murmur")
        children.append(obj("Ambience", [comp("AudioSource", clip=ambience, loop=True, playOnAwake=True,
                                              volume=0.35)]))
    return obj("SoundManager", [comp("SoundManager", **fields)], children)


def write(path, objects):
    with open(path, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
