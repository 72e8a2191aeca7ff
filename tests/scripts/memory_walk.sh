#!/usr/bin/env bash
# The memory benchmark's walk (scripts/memory-walk.txt) plays as it says, headless: each
# round visits the shop's looks, the options, a timer game's end and a classic game, and
# comes back to the title, so the window version's key presses land where they should.
. "$(dirname "$0")/lib/common.sh" "$@"
walk="$(dirname "$0")/../../scripts/memory-walk.txt"

mkdir -p "$work/data"
printf '[tut]\ndone=1\n' > "$work/data/tallyscore.ini"
# The window's walk starts on the title after the splash; two rounds, a dump after each
# key press and at each round's end.
{
  echo "frames 30"
  for _ in 1 2; do
    sed 's/^\(key .*\)$/\1\nframes 1\ndump/' "$walk"
    echo "dump"
  done
} > "$work/script.txt"
"$game" --headless --script "$work/script.txt" --seed 1 --data-dir "$work/data" --start TitleScreen > "$work/dumps.json"

python3 - "$work/dumps.json" <<'PY'
import sys
import dumps
seen = dumps.read(sys.argv[1])
screens = [d["screen"] for d in seen]
kinds = {k for d in seen for k in dumps.kinds(d)}
for screen in ("ShopScreen", "TitleOptionsScreen", "GameOverScreen", "OptionsScreen", "SplashScreen"):
    assert screen in screens, f"the walk never reaches {screen}: {screens}"
for preview in ("BoardPreview9", "BackgroundPreview8", "ChipSetPreview9"):
    assert preview in kinds, f"the shop's looks are not all swiped through: no {preview}"
half = len(seen) // 2
assert screens[half - 1] == "TitleScreen", f"the first round ends on {screens[half - 1]}"
assert screens[-1] == "TitleScreen", f"the walk ends on {screens[-1]}"
PY
echo "memory walk: every screen and every look, back to the title each round"
