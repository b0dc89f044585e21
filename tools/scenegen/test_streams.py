#!/usr/bin/env python3
"""One kind of object drawing more random values leaves every other kind as it was: a city with
one more tree has the same buildings and passengers. Exit status 0 when that holds."""
import json
import sys

import buildings
import people
import streams


def city(extra_trees):
    streams.reset()
    for _ in range(extra_trees):
        streams.stream("tree").uniform(5, 9)  # what one more tree before the others would draw
    blocks = buildings.blocks([], [])
    crowd = [people.passenger(f"Passenger{j}", 0, j) for j in range(5)]
    return blocks, crowd


def named(tree, prefix):
    out = []
    if tree.get("name", "").startswith(prefix):
        out.append(json.dumps(tree, sort_keys=True))
    for child in tree.get("children", []):
        out += named(child, prefix)
    return out


def main():
    (before, crowd_before), (after, crowd_after) = city(0), city(3)
    failures = []
    if named(before, "Building") != named(after, "Building"):
        failures.append("the buildings moved when the trees drew more")
    if crowd_before != crowd_after:
        failures.append("the passengers' clothes changed when the trees drew more")
    if named(before, "Tree") == named(after, "Tree"):
        failures.append("the trees did not change: the test no longer draws from their stream")
    for line in failures:
        print(f"test_streams: {line}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
