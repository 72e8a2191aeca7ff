#!/usr/bin/env bash
# The build keeps the floors: a file of a floor compiled with its library's real flags
# (from the build's compile_commands.json) finds the headers of its own floor and of
# those below it, and fails on a header of the floor above it. One planted file a floor.
set -euo pipefail
build="$(dirname "$1")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, shlex, subprocess, sys, tempfile

commands = {os.path.relpath(e["file"], sys.argv[2]): e for e in json.load(open(sys.argv[1]))}

# A source of each floor, a header of its own floor, and one of the floor just above.
PLANTS = [
    ("src/platform/object.cpp",              "platform/screen.hpp",       "art/catalogue.hpp"),
    ("src/platform/services/house_ads.cpp",  "platform/services.hpp",     "art/catalogue.hpp"),
    ("src/platform/headless/runner.cpp",     "platform/runtime.hpp",      "kit/game_state.hpp"),
    ("src/platform/sdl/desktop.cpp",         "platform/runtime.hpp",      "kit/game_state.hpp"),
    ("src/art/chips.cpp",                    "art/catalogue.hpp",         "kit/game_state.hpp"),
    ("src/kit/button.cpp",                   "kit/game_state.hpp",        "core/board.hpp"),
    ("src/core/board.cpp",                   "core/chip.hpp",             "assist/hint_finder.hpp"),
    ("src/assist/hint_finder.cpp",           "tutorial/prompts.hpp",      "screens/title/title_screen.hpp"),
    ("src/screens/title/title_screen.cpp",   "screens/shop/shop_screen.hpp", "registry/registry.hpp"),
    ("src/registry/registry.cpp",            "registry/saved_game.hpp",   "game/program.hpp"),
]

def compiles(source, header, work):
    entry = commands[source]
    args = shlex.split(entry["command"])
    planted = os.path.join(work, "planted.cpp")
    with open(planted, "w") as f:
        f.write(f'#include "{header}"\n')
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a == entry["file"] or a == "-c":
            continue
        else:
            out.append(a)
    out += ["-fsyntax-only", planted]
    run = subprocess.run(out, cwd=entry["directory"], capture_output=True, text=True)
    return run.returncode == 0, run.stderr

faults = []
with tempfile.TemporaryDirectory() as work:
    for source, own, above in PLANTS:
        if source not in commands:
            faults.append(f"{source}: not in the build")
            continue
        ok, errors = compiles(source, own, work)
        if not ok:
            faults.append(f"{source}: its library cannot include {own}, of its own floor:\n{errors}")
        ok, errors = compiles(source, above, work)
        if ok:
            faults.append(f"{source}: its library includes {above}, a floor above it")
        elif f"{above}: No such file" not in errors:
            faults.append(f"{source}: {above} fails otherwise than as out of reach:\n{errors}")
for f in faults:
    print("FAIL:", f, file=sys.stderr)
sys.exit(1 if faults else 0)
PY
echo "floors: every floor's library reaches down only"
