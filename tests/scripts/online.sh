#!/usr/bin/env bash
# The headless game against a real local server that this test starts (SQLite in a
# temporary folder, an ephemeral port of 127.0.0.1): two players post timer games and
# see each other ranked in the leaderboards view; with the server down a game's post
# waits in the outbox across a restart of the game, and reaches the server once it is
# back, once.
set -euo pipefail
game="$1"
server_binary="$(dirname "$game")/stackwell-server"
work=$(mktemp -d)
server=
stop_server() { if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; server=; fi; }
trap 'stop_server; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$server_binary" ] || { echo "no server binary beside the game: skipped"; exit 0; }

# LISTEN (host:port), then the server runs in the background; its address in $address.
start_server() {
  : > "$work/server.out"
  "$server_binary" --listen "$1" --store "sqlite:$work/server.db" --unverified classic,timer,daily-classic \
    --rate-limit 0 > "$work/server.out" 2> "$work/server.err" &
  server=$!
  for _ in $(seq 200); do grep -q 'listening on' "$work/server.out" && break; sleep 0.05; done
  address=$(sed -n 's/.*listening on \(http:\/\/[0-9.]*:[0-9]*\).*/\1/p' "$work/server.out")
  [ -n "$address" ] || fail "the server did not start: $(cat "$work/server.err")"
}

# PLAYER SCORE [SCRIPT LINES...]: a timer game that ends with SCORE points, online.
play() {
  local player="$1" score="$2"; shift 2
  { printf 'set tut 1\nframes 10\nset score %s\nframes 1300\n' "$score"; printf '%s\n' "$@"; } > "$work/$player.txt"
  STACKWELL_SERVER="$address" "$game" --headless --local-services --script "$work/$player.txt" --seed 3 \
    --data-dir "$work/$player" --start GameScreen --mode timer > "$work/$player.json"
}

start_server 127.0.0.1:0
play ann 4321 'online wait' 'dump'
# The boards from the game over's podium, once the rows have come; the first time, over
# them, the name offered is kept.
play bob 777 'online wait' 'tap 170 934' 'frames 3' 'key Return' 'online wait' 'frames 30' 'key Right' 'frames 2' 'dump'

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
ann = json.load(open(os.path.join(work, "ann.json")))
assert ann["screen"] == "GameOverScreen", ann["screen"]
assert ann["online"]["queued"] == 0 and ann["online"]["reachable"], ann["online"]
bob = json.load(open(os.path.join(work, "bob.json")))
views = [o for o in bob["overlays"] if o["kind"] == "LeaderboardsView"]
assert views, bob["overlays"]
view = views[0]
assert view["tab"] == "Timer" and view["online"], view
rows = [(r["rank"], r["result"], r["mine"]) for r in view["rows"]]
assert rows == [(1, 4321, False), (2, 777, True)], rows
PY

# The server goes away: the game's post waits in the outbox, across a restart of the game.
port=${address##*:}
stop_server
play ann 9000 'quit'
python3 - "$work/ann/outbox.json" <<'PY'
import json, sys
posts = json.load(open(sys.argv[1]))["posts"]
assert any(p["path"] == "/v1/boards/timer/scores" and p["body"] == {"result": 9000} for p in posts), posts
PY
start_server "127.0.0.1:$port"
printf 'online wait\ndump\n' > "$work/again.txt"
STACKWELL_SERVER="$address" "$game" --headless --script "$work/again.txt" --data-dir "$work/ann" \
  --start TitleScreen > "$work/again.json"
top=$(curl -s "$address/v1/boards/timer/top?limit=10")
python3 - "$work" "$top" <<'PY'
import json, os, sys
again = json.load(open(os.path.join(sys.argv[1], "again.json")))
assert again["online"]["queued"] == 0, again["online"]
rows = json.loads(sys.argv[2])["rows"]
assert [r["result"] for r in rows] == [9000, 777], rows
PY
echo "online: ok"
