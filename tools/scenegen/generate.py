#!/usr/bin/env python3
"""Runs every generator of tools/scenegen, which together write all generated content: the menu
scenes, the level's templates, the level scene and its road graph.

  tools/scenegen/generate.py           writes them into content/
  tools/scenegen/generate.py --check   writes them into a temporary folder and compares each file
                                       with content/; any difference or missing file fails (1)
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
# In the order they depend on each other's output (none today); each one is a script of its own.
GENERATORS = ["menus.py", "traffic.py", "hud_template.py", "level.py"]


def run_all(out_dir):
    """Runs each generator with its output under `out_dir`; False (after its error) on a failure."""
    env = dict(os.environ, CITYBUS_SCENEGEN_OUT=out_dir)
    for script in GENERATORS:
        done = subprocess.run([sys.executable, os.path.join(HERE, script)], env=env, stdout=subprocess.DEVNULL)
        if done.returncode != 0:
            print(f"generate: {script} failed (status {done.returncode})", file=sys.stderr)
            return False
    return True


def drift(out_dir):
    """The content files (relative paths) that differ from or are missing beside what was generated."""
    differing = []
    for root, _, files in os.walk(out_dir):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), out_dir)
            kept = os.path.join(CONTENT, rel)
            if not os.path.isfile(kept) or not filecmp.cmp(os.path.join(root, name), kept, shallow=False):
                differing.append(rel)
    return sorted(differing)


def main(argv):
    if argv not in ([], ["--check"]):
        print("usage: tools/scenegen/generate.py [--check]", file=sys.stderr)
        return 2
    if not argv:
        return 0 if run_all(CONTENT) else 1
    with tempfile.TemporaryDirectory(prefix="scenegen-") as out:
        if not run_all(out):
            return 1
        differing = drift(out)
        count = sum(len(files) for _, _, files in os.walk(out))
    for rel in differing:
        print(f"generate: content/{rel} differs from what tools/scenegen writes "
              f"(run tools/scenegen/generate.py and commit both)")
    if differing:
        return 1
    print(f"generate: all {count} generated files match content/")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
