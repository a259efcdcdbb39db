#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

The layers, bottom to top, are the folders below; a file may include headers of its own
folder and of the folders beneath it (HACKING.md). The build enforces the same with one
include root per layer; this check also catches what the build cannot see, such as a
relative "../" include or a header no source includes yet.

Usage: check-layers.py [SOURCE_ROOT]   (default: the repository this script lives in)
"""
import os
import re
import sys

LAYERS = ["platform", "text", "settings", "lang", "listing", "scan", "output", "printer",
          "findimport", "run", "ui", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def check(root):
    problems = []
    for layer in LAYERS:
        top = os.path.join(root, layer)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target.startswith(".."):
                            problems.append(f"{rel}:{number}: relative include \"{target}\"")
                            continue
                        first = target.split("/", 1)[0]
                        if first in RANK and RANK[first] > RANK[layer]:
                            problems.append(f"{rel}:{number}: {layer}/ includes the higher layer "
                                            f"{first}/ (\"{target}\")")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
