#!/usr/bin/env bash
# The floors of src/, lowest first. A file may include one of its own folder or of a
# folder on a lower floor, never one beside it or above it, so no two folders reach each
# other, even through others. Inside the platform the local providers stand on its root,
# and each backend on both; a backend borrows from no other, and only a top wires one
# in. The tops are the game's programs and the services' server, which share the
# assembled game below them. A folder missing from the table fails too: give a new one
# its floor. The build keeps the floors as well (floors_build.sh); this check also keeps
# the folders of one floor apart.
set -euo pipefail
src="$(cd "$(dirname "$0")/../../src" && pwd)"

check() {
    python3 - "$1" <<'PY'
import os, re, sys

FLOORS = [
    ["platform", "platform/services"],
    ["art"],
    ["kit"],
    ["core"],
    ["assist", "tutorial", "services"],        # what sits on the board
    ["screens/title", "screens/options", "screens/startup", "screens/game",
     "screens/gameover", "screens/shop", "screens/howtoplay", "screens/stats",
     "screens/watch"],
    ["registry"],                              # the assembled game: the screen registry, the hooks
    ["game", "server"],                        # the tops: the game's programs, the services' server
]
TOPS = ["game", "server"]
BACKENDS = ["platform/headless", "platform/sdl", "platform/web"]
floor_of = {folder: n for n, row in enumerate(FLOORS) for folder in row}

def folder(path):
    parts = path.split("/")[:-1]
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if name in floor_of or name in BACKENDS:
            return name
    return None

def allowed(a, b):
    if a == b:
        return True
    if b in BACKENDS:
        return a in TOPS
    if a in BACKENDS:
        return b in ("platform", "platform/services")
    if a == "platform/services":
        return b == "platform"
    return floor_of[b] < floor_of[a]

root = sys.argv[1]
faults = []
for d, _, names in os.walk(root):
    for n in sorted(names):
        if not n.endswith((".cpp", ".hpp", ".h")):
            continue
        rel = os.path.relpath(os.path.join(d, n), root)
        here = folder(rel)
        if here is None:
            faults.append(f"{rel}: its folder has no floor")
            continue
        text = open(os.path.join(d, n), errors="replace").read()
        for inc in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
            there = folder(inc)
            if there is None and os.path.exists(os.path.join(root, inc)):
                faults.append(f"{rel}: includes {inc}, whose folder has no floor")
            elif there is not None and not allowed(here, there):
                faults.append(f"{rel}: includes {inc} ({here} may not reach {there})")
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
PY
}

# The check itself catches a fault: a core file reaching a screen, in a tree of two files.
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/core" "$fixture/screens/title"
echo '#include "screens/title/title_screen.hpp"' > "$fixture/core/board.cpp"
touch "$fixture/screens/title/title_screen.hpp"
if check "$fixture" > /dev/null; then
    echo "FAIL: the check let core include a screen" >&2
    exit 1
fi

if ! found=$(check "$src"); then
    echo "FAIL: includes that do not point down a floor:" >&2
    echo "$found" >&2
    exit 1
fi
echo "floors: every include of src/ points down or stays in its folder"
