#!/usr/bin/env python3
"""Writes the README's driving key table from the game's defaults (citybus --print-key-table),
between its two marker lines. Run after changing a default binding:
    tools/readme/key_table.py [path/to/citybus]
The integration test KeyTable.ReadmeMatchesTheDefaults fails while the two differ."""
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BEGIN = "<!-- key table: written by tools/readme/key_table.py from the default bindings -->"
END = "<!-- end of key table -->"


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bin", "citybus")
    table = subprocess.run([exe, "--print-key-table"], check=True, capture_output=True, text=True).stdout
    path = os.path.join(ROOT, "README.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if BEGIN not in text or END not in text:
        sys.exit("key_table: README.md has no key table markers")
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + BEGIN + "\n" + table + END + tail)


if __name__ == "__main__":
    main()
