#!/usr/bin/env bash
# Two copies of the game on one data folder: the second, desktop or runner, says in one
# line that Stackwell is already running and leaves, and the first one's saves are whole.
# A desktop copy also says it in a message box, for a player who started it from a menu.
. "$(dirname "$0")/lib/common.sh" "$@"

mkdir -p "$work/data"
# Stray files where older builds kept their lock take nothing from the lock.
mkdir "$work/data/stackwell.lock"
printf '[u]\nb3=MQ==\nc7=1\npuf=MTA=\n' > "$work/data/cu.ini"
printf '[stars]\nammount=NDI=\n' > "$work/data/tallyscore.ini"
printf 'frames 100000000\n' > "$work/long.txt"
printf 'frames 1\ndump\n' > "$work/short.txt"

"$game" --headless --script "$work/long.txt" --data-dir "$work/data" > /dev/null &
first=$!
pids=("$first")
# The first copy holds the folder once its start-up has rewritten the unlock file.
for _ in $(seq 100); do grep -q 'c7=MQ==' "$work/data/cu.ini" 2>/dev/null && break; sleep 0.05; done
grep -q 'c7=MQ==' "$work/data/cu.ini" || fail "the first copy never started"

refused() {  # WHAT, then the command line
  local what="$1"; shift
  set +e
  timeout 20 "$@" > "$work/out.txt" 2> "$work/err.txt"
  local status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$what: status $status: $(cat "$work/err.txt")"
  [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "$what: $(cat "$work/err.txt")"
  grep -q 'Stackwell is already running' "$work/err.txt" || fail "$what: $(cat "$work/err.txt")"
  [ ! -s "$work/out.txt" ] || fail "$what: the script ran"
}
refused "a second runner" "$game" --headless --script "$work/short.txt" --data-dir "$work/data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy refused "a second desktop game" "$game" --data-dir "$work/data"

# On a real display the refusal shows in a box; closing it ends the copy with status 1.
Xvfb -displayfd 3 -screen 0 640x480x24 3> "$work/display.txt" 2> /dev/null &
display=$!
pids+=("$display")
for _ in $(seq 100); do [ -s "$work/display.txt" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display.txt")"
set +e
SDL_VIDEODRIVER=x11 timeout 20 "$game" --data-dir "$work/data" > /dev/null 2> "$work/err.txt" &
boxed=$!
set -e
box=
for _ in $(seq 200); do box=$(xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Stackwell\":" { print $1; exit }') && [ -n "$box" ] && break; sleep 0.05; done
[ -n "$box" ] || fail "no message box on the display"
xdotool windowfocus "$box" key Return
set +e
wait "$boxed"
status=$?
set -e
[ "$status" -eq 1 ] || fail "the boxed refusal ended with status $status"
grep -q 'Stackwell is already running' "$work/err.txt" || fail "the boxed refusal: $(cat "$work/err.txt")"
kill "$display"
pids=("$first")

kill -9 "$first"
wait "$first" 2>/dev/null || true
pids=()
# Nothing was lost, and with the first copy gone the folder is free again.
"$game" --headless --script "$work/short.txt" --data-dir "$work/data" --start GameScreen > "$work/d.json"
python3 - "$work/d.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["state"]
assert (s["u_b3"], s["u_c7"], s["pu_freezer"], s["stars"]) == (1, 1, 10, 42), s
PY
ls "$work/data" | grep -q '\.tmp\.' && fail "a temporary file was left: $(ls "$work/data")"
echo "two copies script test passed"
