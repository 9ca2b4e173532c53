#!/usr/bin/env python3
"""Fails when a source file under src/ includes a header, or a library under src/ links a
library, from a folder its layer may not use. The layers are listed in scripts/layers.txt."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"


def read_layers():
    allowed = {}
    for line in (ROOT / "scripts" / "layers.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            folder, _, uses = line.partition(":")
            allowed[folder.strip()] = set(uses.split()) | {folder.strip()}
    return allowed


def folder_of(path, allowed):
    """The deepest listed folder holding `path`, as written in layers.txt."""
    parts = path.relative_to(SRC).parent.parts
    for depth in range(len(parts), 0, -1):
        name = "/".join(parts[:depth])
        if name in allowed:
            return name
    return None


def sources():
    return sorted(p for p in SRC.rglob("*") if p.suffix in (".h", ".cpp"))


def include_faults(allowed):
    homes = {}
    for header in SRC.rglob("*.h"):
        homes.setdefault(header.name, set()).add(folder_of(header, allowed))
    faults = []
    for source in sources():
        own = folder_of(source, allowed)
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
            if not match:
                continue
            found = homes.get(pathlib.PurePath(match.group(1)).name, set())
            if found and not found & allowed[own]:
                faults.append(f"{source.relative_to(ROOT)}:{number}: includes \"{match.group(1)}\" "
                              f"from {' or '.join(sorted(found))}, which {own} may not use")
    return faults


def link_faults(allowed):
    lists = {}
    for cmake in SRC.rglob("CMakeLists.txt"):
        text = re.sub(r"#[^\n]*", "", cmake.read_text())
        for target in re.findall(r"add_library\(\s*(\w+)", text):
            lists[target] = (cmake, text)
    home = {target: folder_of(cmake, allowed) for target, (cmake, _) in lists.items()}
    faults = []
    for folder in sorted(set(home.values())):
        targets = sorted(t for t in home if home[t] == folder)
        if len(targets) > 1:
            faults.append(f"src/{folder}: one library per folder, found {' '.join(targets)}")
    for target, (cmake, text) in lists.items():
        for call in re.findall(r"target_link_libraries\(\s*" + target + r"\b([^)]*)\)", text):
            for used in call.split():
                if used in home and home[used] not in allowed[home[target]]:
                    faults.append(f"{cmake.relative_to(ROOT)}: {target} links {used} from "
                                  f"{home[used]}, which {home[target]} may not use")
    return faults


def main():
    allowed = read_layers()
    unlisted = {str(p.relative_to(SRC).parent) for p in sources() if folder_of(p, allowed) is None}
    faults = [f"src/{f}: folder missing from scripts/layers.txt" for f in sorted(unlisted)]
    faults += include_faults(allowed) + link_faults(allowed)
    for fault in faults:
        print(fault)
    print(f"check-layers: {len(faults)} fault(s)" if faults else "check-layers: every include and link points down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
