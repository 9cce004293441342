#!/usr/bin/env python3
"""Checks that every include of the system's own code points down the folder plan.

The plan is the table "Folders and what each may use" in ARCHITECTURE.md: its
rows, top to bottom, are the folders from the bottom layer up. A file may
include headers of its own folder and of folders in rows above its own; a
header named in backticks in the "may use" column of a row (e.g.
`elements/waypoint.h`) may be included by that folder although it lies
further down the table. Every folder of TEVRA_FOLDERS in CMakeLists.txt must
have a row. Prints each include that points up as file:line and exits with 1.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
HEADING = "## Folders and what each may use"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/([^"]+)"')


def read_plan():
    lines = (ROOT / "ARCHITECTURE.md").read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index(HEADING)
    except ValueError:
        sys.exit(f"ARCHITECTURE.md: no section '{HEADING}'")
    order, allowed = [], {}
    in_table = False
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            if in_table:
                break
            continue
        in_table = True
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        folder = re.fullmatch(r"`([a-z0-9_]+)/`", cells[0])
        if not folder:
            continue  # header or separator row
        name = folder.group(1)
        order.append(name)
        uses = cells[2] if len(cells) > 2 else ""
        allowed[name] = set(re.findall(r"`([a-z0-9_]+/[^`]+\.h)`", uses))
    if not order:
        sys.exit("ARCHITECTURE.md: the folder table has no rows")
    return order, allowed


def built_folders():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"set\(TEVRA_FOLDERS ([^)]*)\)", text)
    if not match:
        sys.exit("CMakeLists.txt: no TEVRA_FOLDERS")
    return match.group(1).split()


def main():
    order, allowed = read_plan()
    rank = {name: i for i, name in enumerate(order)}
    faults = []
    for name in built_folders():
        if name not in rank:
            faults.append(f"CMakeLists.txt: folder {name}/ has no row in ARCHITECTURE.md")
    for name in order:
        folder = ROOT / name
        for path in sorted(folder.glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            rel = path.relative_to(ROOT)
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target, header = match.group(1), f"{match.group(1)}/{match.group(2)}"
                if target not in rank:
                    continue  # not a folder of the plan
                if rank[target] > rank[name] and header not in allowed[name]:
                    faults.append(f"{rel}:{number}: includes {header} of {target}/, "
                                  f"a folder of a higher layer than {name}/")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check failed: {len(faults)} include(s) against the plan in ARCHITECTURE.md")
        return 1
    print(f"layer check passed: {len(order)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
