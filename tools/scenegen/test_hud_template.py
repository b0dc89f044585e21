#!/usr/bin/env python3
"""The HUD template's references: one taken from the tree is written as the object's path, and
one that could name the wrong object (outside the tree, a path two objects share, an object
placed twice) stops the generator. Exit status 0 when that holds."""
import sys

from hud_template import template_text
from hud_widgets import path_to, ref_to
from ui import comp, obj


def script(*refs):
    return [comp("Script", refs=list(refs))]


def nested():
    target = obj("Target")
    return obj("Root", script(path_to(target), ref_to(target, "Text")), [obj("Box", children=[target])])


def outside():
    return obj("Root", script(path_to(obj("Elsewhere"))), [obj("Box")])


def shared_path():
    twin = obj("Twin")
    return obj("Root", script(path_to(twin)), [twin, obj("Twin")])


def placed_twice():
    caption = obj("Caption")
    return obj("Root", script(path_to(caption)), [obj("A", children=[caption]), obj("B", children=[caption])])


# (what, tree, text the file holds or the error names)
CASES = [
    ("a path from the tree", nested, '"refs": ["Root/Box/Target", {"object": "Root/Box/Target", "type": "Text"}]'),
    ("an object outside the tree", outside, "Elsewhere is referenced but not in the Root template"),
    ("a path two objects share", shared_path, "Root/Twin names 2 objects"),
    ("an object placed twice", placed_twice, "Root/B/Caption is placed in the tree twice"),
]


def main():
    failures = []
    for what, tree, expected in CASES:
        try:
            outcome = template_text(tree())
        except ValueError as error:
            outcome = str(error)
        if expected not in outcome:
            failures.append(f"{what}: expected {expected!r}, got {outcome!r}")
    for line in failures:
        print(f"test_hud_template: {line}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
