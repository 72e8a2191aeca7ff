#!/usr/bin/env bash
# The desktop game told to stop (SIGTERM, as a session's end or `kill` does; SDL turns it
# into the window's close) in the middle of a timer game writes the game, and the next
# start's timer play button continues it.
. "$(dirname "$0")/lib/common.sh" "$@"
mkdir -p "$work/data"
printf '[tut]\ndone=1\n' > "$work/data/tallyscore.ini"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

holds_timer_game() {
  python3 -c "import json,sys; sys.exit(0 if 'timer' in json.load(open(sys.argv[1])) else 1)" "$work/data/game.json" 2>/dev/null
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "the game did not stop cleanly"
  pids=()
}

# A timer game opened straight away; stopped while it is dealt or just after, the move
# under way plays out and the whole board is written.
"$game" --data-dir "$work/data" --seed 1 --start GameScreen --mode timer 2> "$work/one.log" &
pid=$!
pids=("$pid")
sleep 1
stop
holds_timer_game || fail "no timer game in game.json: $(cat "$work/data/game.json" 2>&1)"
cp "$work/data/game.json" "$work/first.json"

# The title slides into the timer game, which continues the saved one (and keeps it in
# the file while it is played); stopped again, it writes the same board back.
touch -d '1 minute ago' "$work/data/game.json"
"$game" --data-dir "$work/data" --seed 2 --mode timer 2> "$work/two.log" &
pid=$!
pids=("$pid")
sleep 4
stop
holds_timer_game || fail "the continued game is no longer kept"
[ "$work/data/game.json" -nt "$work/first.json" ] || fail "the continued game was not written again"
python3 - "$work/first.json" "$work/data/game.json" <<'CHECK' || fail "the continued game is not the one saved"
import json, sys
a, b = (json.load(open(p))['timer'] for p in sys.argv[1:])
assert sum(2 ** (l + 1) for c in a['columns'] for l in c) == 2048, a
assert a['columns'] == b['columns'], (a['columns'], b['columns'])
assert 0 <= b['time'] <= a['time'] <= 15, (a['time'], b['time'])
CHECK
echo "desktop quit script test passed"
