#!/usr/bin/env python3
"""Checks that the game's folders under src/ include only their own floor and the floors below.

The floors are read from the Layers section of docs/architecture.md: the lines between
"<!-- floors -->" and "<!-- /floors -->" that start with "- `name`", bottom floor first. A floor is a
folder under src/ (or a folder inside one, such as ghosts/record); a file belongs to the longest floor
its path starts with. src/engine and src/platform are the ground: they include no game code at all.

Every `#include "..."` of every .h/.cpp under src/ is read. An include that names a game folder above
the including file's floor prints `file:line: <from> includes <to> above it`; the program then exits 1.
Otherwise it prints `layers ok: <n> folders, <m> includes, 0 upward`.

Upward includes that are still being taken apart are listed, one `<file> <included header>` a line, in
tools/layer_check/upward.txt: a listed one is not a fault (the summary counts them), a new one is, and so
is a listed one that no longer exists (the list only shrinks). Engine and platform files are never listed.

Usage: tools/layer_check/layer_check.py [--root DIR]   (DIR: the repository, by default this file's)
"""
import os
import re
import sys

GROUND = ("engine", "platform")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FLOOR = re.compile(r'^\s*-\s*`([a-z0-9_/]+)`')


def read_floors(doc):
    floors = []
    inside = False
    with open(doc, encoding="utf-8") as f:
        for line in f:
            if "<!-- floors -->" in line:
                inside = True
                continue
            if "<!-- /floors -->" in line:
                break
            if inside:
                m = FLOOR.match(line)
                if m:
                    floors.append(m.group(1).strip("/"))
    return floors


def floor_of(path, floors):
    """The longest floor that path (relative to src/) lies in, or None."""
    best = None
    for fl in floors:
        if path == fl or path.startswith(fl + "/"):
            if best is None or len(fl) > len(best):
                best = fl
    return best


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if len(argv) >= 3 and argv[1] == "--root":
        root = os.path.abspath(argv[2])
    elif len(argv) > 1:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    doc = os.path.join(root, "docs", "architecture.md")
    src = os.path.join(root, "src")
    try:
        floors = read_floors(doc)
    except OSError as e:
        print(f"layer_check: cannot read {doc}: {e.strerror}", file=sys.stderr)
        return 2
    if not floors:
        print(f"layer_check: {doc} lists no floors between <!-- floors --> and <!-- /floors -->", file=sys.stderr)
        return 2
    rank = {fl: i for i, fl in enumerate(floors)}
    top_folders = {fl.split("/")[0] for fl in floors}

    listed = set()
    listing = os.path.join(root, "tools", "layer_check", "upward.txt")
    if os.path.exists(listing):
        with open(listing, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if line:
                    listed.add(tuple(line.split()[:2]))
    seen = set()
    faults = []
    unknown = set()
    count = 0
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith((".h", ".cpp", ".hpp", ".inl")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            top = rel.split("/")[0]
            if "/" not in rel:
                continue
            ground = top in GROUND
            own = None if ground else floor_of(rel, floors)
            if not ground and own is None:
                unknown.add(top)
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if "/" not in target:
                        continue  # a header beside the file: its own floor
                    if target.split("/")[0] not in top_folders:
                        continue  # engine/, platform/ or a third-party path
                    count += 1
                    to = floor_of(target, floors)
                    if to is None:
                        continue
                    shown = os.path.join("src", rel)
                    if ground:
                        faults.append(f"{shown}:{lineno}: {top} includes {to} above it (engine and platform include no game code)")
                    elif rank[to] > rank[own]:
                        if (shown, target) in listed:
                            seen.add((shown, target))
                        else:
                            faults.append(f"{shown}:{lineno}: {own} includes {to} above it")
    for file, target in sorted(listed - seen):
        faults.append(f"tools/layer_check/upward.txt: {file} {target} is gone: take its line out")
    for top in sorted(unknown):
        faults.append(f"src/{top}: a game folder that docs/architecture.md gives no floor")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers broken: {len(faults)} faults")
        return 1
    if seen:
        print(f"layers ok: {len(floors)} folders, {count} includes, 0 upward beyond the {len(seen)} still listed in tools/layer_check/upward.txt")
    else:
        print(f"layers ok: {len(floors)} folders, {count} includes, 0 upward")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
