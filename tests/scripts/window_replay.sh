#!/usr/bin/env bash
# Games played in a real window (under Xvfb, by xdotool's clicks and keys, in real time)
# replay headless to the same end: a timer game with the Freezer, the Booster and the
# Popper and a pause in the middle, and a classic game merged to its 2048.
# `--replay` checks the end the window wrote down (board, score, moves, result) against
# the one the inputs play to, and refuses the replay when they differ. Each game takes
# under 30 s of real time (its own frames, which the window runs in real time).
set -euo pipefail
game="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
xvfb=
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xdotool > /dev/null && command -v Xvfb > /dev/null || fail "xdotool and Xvfb are needed (scripts/install-deps)"

Xvfb -displayfd 3 -screen 0 800x1400x24 3> "$work/display.txt" 2> /dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display.txt" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display.txt")"

fresh() {
  rm -rf "$work/$1" && mkdir -p "$work/$1"
  printf '[tut]\ndone=1\n' > "$work/$1/tallyscore.ini"
  printf '[u]\npuf=Mw==\npup=Mw==\npub=Mw==\n' > "$work/$1/cu.ini"
}

# Opens the game in a window; sets `window`, and the window's pixels per design unit and
# the view's top (the view keeps the design width and grows above and below).
open_window() {  # DATA SEED MODE
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/$1" --seed "$2" --start GameScreen \
    --mode "$3" 2> "$work/$1.log" &
  pid=$!
  window=
  for _ in $(seq 200); do window=$(xdotool search --name '^Stackwell$' 2>/dev/null | head -1) && [ -n "$window" ] && break; sleep 0.05; done
  [ -n "$window" ] || fail "no window"
  read -r w h < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
  # The window's pixels of each column's middle at y 700, and of the design point (320, 850).
  read -r -a columns_px < <(awk -v w="$w" -v h="$h" 'BEGIN { k = w / 640; vy = (1136 - h / k) / 2;
    for (c = 0; c < 6; c++) printf "%d ", (80 + 96 * c) * k + 0.5; printf "%d\n", (700 - vy) * k + 0.5 }')
  xdotool windowfocus --sync "$window" 2> /dev/null || true
  sleep 3.5  # the scroll-in and the deal (about 150 frames)
}
column() { xdotool mousemove --window "$window" "${columns_px[$(($1 - 1))]}" "${columns_px[6]}" click 1; }
# A drop tapped while the lifted chip still rises is made once it is up, so the drop
# follows the lift at once; the next lift waits for the drop to settle, since of the taps
# made while it settles only the latest counts. The game's own frames are its time in the
# window, and every wait here is real time it spends, under the game's 30 s.
move() { column "$1"; sleep 0.1; column "$2"; sleep 0.75; }
key() { xdotool key --window "$window" "$1"; sleep 0.1; }
pause() { key Escape; sleep 1; key Escape; sleep 0.3; }
over() {  # waits for the game's replay in the data folder, then closes the window
  for _ in $(seq 300); do [ -s "$work/$1/last-game.replay" ] && break; sleep 0.1; done
  if [ ! -s "$work/$1/last-game.replay" ]; then
    kill -TERM "$pid"; wait "$pid" || true; pid=
    fail "$1: the game in the window did not end: $(cat "$work/$1.log"; cat "$work/$1/game.json" 2>/dev/null)"
  fi
  kill -TERM "$pid"; wait "$pid" || true; pid=
}
replayed() {  # the headless replay of the window's game, its end checked against the window's
  (cd "$work" && "$game" --replay "$1/last-game.replay" > "$1.json") || fail "$1: the window's game replays elsewhere"
  python3 - "$work/$1.json" "$2" <<'PY' || fail "$1: the replay's end is not the game's"
import json, sys
d = json.load(open(sys.argv[1]))
r = d["replay"]
assert d["screen"] == "GameOverScreen" and r["mode"] == sys.argv[2], (d["screen"], r["mode"])
if r["mode"] == "timer":
    assert r["used"] == {"freezer": 1, "popper": 1, "booster": 1}, r["used"]
else:
    assert any(10 in c for c in r["board"]) or r["result"] > 0, r
# The game's own frames are its real time in the window: under 30 s of it.
assert r["frames"] < 30 * 60, f"the game took {r['frames']} frames, 30 s or more"
print(sys.argv[2], "game in the window:", r["result"], "after", r["moves"], "moves,", r["frames"], "frames")
PY
}

# A timer game: moves, the three power-ups, a pause; then the clock runs out.
fresh timer
open_window timer 21 timer
move 1 2; move 3 4; key f; move 5 6; pause; key b; move 2 3; key p; column 6; sleep 0.4; move 4 1
over timer
replayed timer timer

# A classic game to its 2048 by the moves of a search on the board the seed deals.
fresh dealt
printf 'frames 300\ndump\n' | "$game" --headless --script - --seed 67 --data-dir "$work/dealt" --start GameScreen \
  --mode classic > "$work/dealt.json"
python3 "$here/solve_classic.py" < "$work/dealt.json" > "$work/moves.txt"
fresh classic
open_window classic 67 classic
while read -r from to; do move "$from" "$to"; done < "$work/moves.txt"
over classic
replayed classic classic
echo "window replay script test passed"
