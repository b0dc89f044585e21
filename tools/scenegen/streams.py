"""Seeded random streams, one per kind of object the generators scatter (trees, buildings,
passengers' clothes…). Each stream is seeded from its kind's name alone, so drawing one more
tree never changes which buildings come out: every kind draws its values in its own order."""
import random

_streams = {}


def stream(kind):
    """The random stream of `kind` (a short name such as "tree"), made on first use."""
    if kind not in _streams:
        _streams[kind] = random.Random(f"citybus.scenegen/{kind}")
    return _streams[kind]


def reset():
    """Forgets every stream: the next generation starts each kind from its seed again."""
    _streams.clear()
