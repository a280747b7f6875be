#!/usr/bin/env python3
# Reads every #include "..." under src/ and fails when a layer reaches above itself: the engine
# (src/platform) sees only itself, the game and the demos only the engine and themselves, and
# the executable (src/app) anything. Inside the engine the folders include each other without a
# cycle, so each one can be read, tested and changed on top of what it includes.
#   python3 tools/check_layering.py [SRC_DIR]
import os
import re
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)

# layer -> the layers its files may include
ALLOWED = {
    "platform": {"platform"},
    "demo": {"platform", "demo"},
    "game": {"platform", "game"},
    "app": {"platform", "demo", "game", "app"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def unit(path_parts):
    """The layer and, inside the engine, its folder: ("platform", "scene") or ("game", None)."""
    if path_parts[0] == "platform" and len(path_parts) > 2:
        return "platform", path_parts[1]
    return path_parts[0], None


def includes(src):
    """(file, line, included, its layer, its engine folder) for every include of our own code."""
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".inl")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    parts = m.group(1).split("/")
                    if parts[0] in ALLOWED:
                        yield path, number, m.group(1), *unit(parts)


def cycle_in(graph):
    """One cycle of the folder graph as a list of folders (first == last), or None."""
    state = {}

    def visit(v, trail):
        state[v] = "open"
        trail.append(v)
        for w in sorted(graph.get(v, {})):
            if state.get(w) == "open":
                return trail[trail.index(w):] + [w]
            if w not in state:
                found = visit(w, trail)
                if found:
                    return found
        trail.pop()
        state[v] = "done"
        return None

    for v in sorted(graph):
        if v not in state:
            found = visit(v, [])
            if found:
                return found
    return None


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "src")
    faults, seen = [], 0
    graph = {}  # engine folder -> included engine folder -> first (file, line, include)
    for path, number, included, layer, folder in includes(src):
        seen += 1
        rel = os.path.relpath(path, os.path.dirname(os.path.abspath(src)))
        own_layer, own_folder = unit(os.path.relpath(path, src).split(os.sep))
        if layer not in ALLOWED.get(own_layer, {own_layer}):
            faults.append(f'{rel}:{number}: includes "{included}", but src/{own_layer} may include only '
                          + ", ".join(f"src/{l}" for l in sorted(ALLOWED[own_layer])))
        if own_folder and folder and folder != own_folder:
            graph.setdefault(own_folder, {}).setdefault(folder, (rel, number, included))
    cycle = cycle_in(graph)
    if cycle:
        steps = [f'{graph[a][b][0]}:{graph[a][b][1]} includes "{graph[a][b][2]}"' for a, b in zip(cycle, cycle[1:])]
        faults.append("src/platform folders include each other in a cycle, " + " -> ".join(cycle) + ":\n  "
                      + "\n  ".join(steps))
    if not seen:
        faults.append(f"{src}: no includes found")
    for f in faults:
        print(f)
    if faults:
        return 1
    print(f"{seen} includes under {os.path.relpath(src, REPO)} keep to the layers, and the engine's "
          "folders include each other without a cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
