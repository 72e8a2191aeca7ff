#!/usr/bin/env bash
# Recorded games play again to the same end: a timer game on a tall phone with all three
# power-ups and a pause in the middle, and a classic game played to its 2048 by real
# moves, each replayed by --replay with nothing else (no save file, no folder lock): the
# same board, score, moves and result. A timer game saved on quit and continued in the
# next run still replays; one saved before games were recorded goes on unrecorded.
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

fresh() {  # a data folder with the tutorial done and three of each power-up
  rm -rf "$work/$1" && mkdir -p "$work/$1"
  printf '[tut]\ndone=1\n' > "$work/$1/tallyscore.ini"
  printf '[u]\npuf=Mw==\npup=Mw==\npub=Mw==\n' > "$work/$1/cu.ini"
}
column() { echo $((40 + 96 * ($1 - 1) + 40)); }
move() { printf 'tap %s 700\nframes 18\ntap %s 700\nframes 30\n' "$(column "$1")" "$(column "$2")"; }
last_dump() { python3 -c "
import json, sys
text, dec, i, d = open(sys.argv[1]).read(), json.JSONDecoder(), 0, None
while i < len(text):
    while i < len(text) and text[i].isspace(): i += 1
    if i < len(text): d, i = dec.raw_decode(text, i)
print(json.dumps(d))" "$1"; }
# The recorded run's end and the replay's must agree.
same_end() {
  python3 - "$1" "$2" <<'PY' || fail "the replay of $1 ends elsewhere"
import json, sys
played, replayed = (json.load(open(p)) for p in sys.argv[1:])
assert played["screen"] == replayed["screen"] == "GameOverScreen", (played["screen"], replayed["screen"])
for key in ("score", "moves", "twozerofoureight", "timermode", "dead"):
    assert played["state"][key] == replayed["state"][key], (key, played["state"][key], replayed["state"][key])
PY
}

# A timer game on a tall phone: moves, the Freezer, the Booster, the Popper, a pause.
fresh timer
{
  echo 'display 720 1560'
  echo 'frames 200'
  move 1 2; move 3 4; echo 'key F'; move 5 6; move 2 3
  echo 'key Escape'; echo 'frames 90'; echo 'key Escape'; echo 'frames 5'
  echo 'key B'; move 4 5; echo 'key P'; echo 'frames 2'; printf 'tap %s 850\nframes 40\n' "$(column 6)"
  move 6 1; move 1 3
  echo 'frames 3000'; echo 'dump'
} > "$work/timer.txt"
"$game" --headless --script "$work/timer.txt" --seed 21 --data-dir "$work/timer" --start GameScreen --mode timer \
  --record "$work/timer.replay" > "$work/timer.out"
last_dump "$work/timer.out" > "$work/timer.json"
python3 -c "
import json, sys; s = json.load(open(sys.argv[1]))['state']
assert (s['pu_freezer'], s['pu_booster'], s['pu_popper']) == (2, 2, 2) and s['moves'] >= 3, s" "$work/timer.json" || fail "the power-ups were not all used, or too few moves made"
(cd "$work" && "$game" --replay timer.replay > timer.replayed.json) || fail "the timer game's replay was refused"
same_end "$work/timer.json" "$work/timer.replayed.json"

# A classic game by real moves to its 2048, with a pause.
fresh classic
printf 'frames 300\ndump\n' | "$game" --headless --script - --seed 5 --data-dir "$work/classic" --start GameScreen \
  --mode classic > "$work/dealt.json"
python3 "$here/solve_classic.py" < "$work/dealt.json" > "$work/moves.txt"
fresh classic
{
  echo 'frames 300'
  n=0
  while read -r from to; do
    move "$from" "$to"
    n=$((n + 1)); [ "$n" = 5 ] && printf 'key Escape\nframes 60\nkey Escape\nframes 1\n'
  done < "$work/moves.txt"
  echo 'frames 400'; echo 'dump'
} > "$work/classic.txt"
"$game" --headless --script "$work/classic.txt" --seed 5 --data-dir "$work/classic" --start GameScreen --mode classic \
  --record "$work/classic.replay" > "$work/classic.json"
(cd "$work" && "$game" --replay classic.replay > classic.replayed.json) || fail "the classic game's replay was refused"
same_end "$work/classic.json" "$work/classic.replayed.json"

# Saved on quit and continued in the next run, the game still replays.
fresh resumed
{ echo 'frames 200'; move 1 2; move 3 4; echo 'quit'; } > "$work/first.txt"
"$game" --headless --script "$work/first.txt" --seed 8 --data-dir "$work/resumed" --start GameScreen --mode timer > /dev/null
grep -q '"recording"' "$work/resumed/game.json" || fail "game.json keeps no recording: $(cat "$work/resumed/game.json")"
cp "$work/resumed/game.json" "$work/unrecorded.json"
{ echo 'frames 300'; move 2 5; echo 'frames 3000'; echo 'dump'; } > "$work/second.txt"
"$game" --headless --script "$work/second.txt" --seed 9 --data-dir "$work/resumed" --mode timer \
  --record "$work/resumed.replay" > "$work/resumed.out"
last_dump "$work/resumed.out" > "$work/resumed.json"
(cd "$work" && "$game" --replay resumed.replay > resumed.replayed.json) || fail "the continued game's replay was refused"
same_end "$work/resumed.json" "$work/resumed.replayed.json"

# Quit with no move under way, the quit and the resume come in the frame after the
# last one run: the replay still quits there, and continues the game saved.
fresh still
printf 'frames 260\nquit\n' | "$game" --headless --script - --seed 5 --data-dir "$work/still" --start GameScreen --mode timer > /dev/null
"$game" --headless --script "$work/second.txt" --seed 9 --data-dir "$work/still" --mode timer \
  --record "$work/still.replay" > "$work/still.out"
last_dump "$work/still.out" > "$work/still.json"
(cd "$work" && "$game" --replay still.replay > still.replayed.json) || fail "the game continued from a still quit was refused"
same_end "$work/still.json" "$work/still.replayed.json"

# A game saved before games were recorded continues, and yields no replay.
python3 - "$work/unrecorded.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1])); del j["timer"]["recording"]; json.dump(j, open(sys.argv[1], "w"))
PY
fresh old && cp "$work/unrecorded.json" "$work/old/game.json"
set +e
"$game" --headless --script "$work/second.txt" --seed 9 --data-dir "$work/old" --mode timer \
  --record "$work/old.replay" > "$work/old.out" 2> "$work/old.err"
status=$?
set -e
[ "$status" = 1 ] && grep -q 'no game finished' "$work/old.err" || fail "an unrecorded game made a replay ($status): $(cat "$work/old.err")"
last_dump "$work/old.out" | python3 -c "
import json, sys; d = json.load(sys.stdin)
assert d['screen'] == 'GameOverScreen' and d['state']['moves'] >= 2, (d['screen'], d['state']['moves'])" ||
  fail "the old file's game did not go on to its end"

# --replay takes no other option, and a file that is no replay is refused.
"$game" --replay "$work/timer.replay" --seed 3 2> "$work/err" && fail "--replay took another option"
grep -q 'no other option' "$work/err" || fail "unclear message: $(cat "$work/err")"
head -c 40 "$work/timer.replay" > "$work/cut.replay"
"$game" --replay "$work/cut.replay" > /dev/null 2> "$work/err" && fail "a cut replay was played"
grep -q 'refused' "$work/err" || fail "unclear message: $(cat "$work/err")"
echo "replay script test passed"
