#!/usr/bin/env bash
# Watching a game the server kept, against a real local server this test starts (SQLite
# in a temporary folder, an ephemeral port of 127.0.0.1): a verified timer game is posted,
# its row in the leaderboards view offers Watch, the keys open it, and the Watch screen
# fetches it and plays it to the board --replay plays it to; Escape leads back to the
# title, kept beneath. A replay the server does not have, and a server that is gone, are
# said plainly on the Watch screen, with the way back.
. "$(dirname "$0")/lib/common.sh" "$@"
server_binary="$(dirname "$game")/stackwell-server"
[ -x "$server_binary" ] || { echo "no server binary beside the game: skipped"; exit 0; }

"$server_binary" --listen 127.0.0.1:0 --store "sqlite:$work/server.db" --rate-limit 0 > "$work/server.out" 2> "$work/server.err" &
pids+=($!)
for _ in $(seq 200); do grep -q 'listening on' "$work/server.out" && break; sleep 0.05; done
address=$(sed -n 's/.*listening on \(http:\/\/[0-9.]*:[0-9]*\).*/\1/p' "$work/server.out")
[ -n "$address" ] || fail "the server did not start: $(cat "$work/server.err")"

# A player, a ticket, and a timer game recorded from the ticket's seed, posted verified.
token=$(curl -sf -X POST -H 'Content-Type: application/json' -d '{}' "$address/v1/players" |
  python3 -c 'import json, sys; print(json.load(sys.stdin)["token"])')
ticket=$(curl -sf -X POST -H "Authorization: Bearer $token" -H 'Content-Type: application/json' \
  -d '{"mode": "timer"}' "$address/v1/games")
seed=$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["seed"])' "$ticket")
mkdir "$work/player"
printf '[tut]\ndone=1\n' > "$work/player/tallyscore.ini"
printf 'frames 200\ntap 80 700\nframes 18\ntap 176 700\nframes 30\ntap 272 700\nframes 18\ntap 368 700\nframes 3000\n' \
  > "$work/play.txt"
"$game" --headless --script "$work/play.txt" --seed "$seed" --data-dir "$work/player" --start GameScreen --mode timer \
  --record "$work/game.replay" > /dev/null
python3 - "$ticket" "$work/game.replay" > "$work/post.json" <<'PY'
import base64, json, sys
print(json.dumps({"ticket": json.loads(sys.argv[1])["ticket"],
                  "replay": base64.b64encode(open(sys.argv[2], "rb").read()).decode()}))
PY
curl -sf -X POST -H "Authorization: Bearer $token" -H 'Content-Type: application/json' --data @"$work/post.json" \
  "$address/v1/boards/timer/games" > /dev/null || fail "the verified game was not ranked"
"$game" --replay "$work/game.replay" > "$work/replayed.json" || fail "the recorded game does not replay"

# Another player opens the boards from the title's podium, goes to the Timer tab, and
# watches the top row's game by keys.
mkdir "$work/watcher"
printf '[tut]\ndone=1\n' > "$work/watcher/tallyscore.ini"
cat > "$work/watch.txt" <<'EOF'
online wait
tap 320 1030
frames 3
online wait
frames 20
# The first visit online offers the generated name over the boards: keep it.
key Return
frames 20
key Right
frames 20
key Down
frames 1
dump
key Return
frames 3
online wait
frames 2
dump
frames 2000
dump
key Escape
frames 3
dump
EOF
STACKWELL_SERVER="$address" "$game" --headless --local-services --script "$work/watch.txt" --data-dir "$work/watcher" \
  --start TitleScreen > "$work/watch.json"
python3 - "$work/watch.json" "$work/replayed.json" <<'PY'
import json, sys
import dumps
view, fetched, ended, back = dumps.read(sys.argv[1])
board = [o for o in view["overlays"] if o["kind"] == "LeaderboardsView"][0]
assert board["tab"] == "Timer" and board["online"], board
assert "watch" in board["rows"][0] and board["watch_focus"], board
assert fetched["screen"] == "WatchScreen" and fetched["kept"] == ["TitleScreen"], (fetched["screen"], fetched["kept"])
assert dumps.one(fetched, "WatchPlayer")["phase"] == "playing", dumps.one(fetched, "WatchPlayer")
player = dumps.one(ended, "WatchPlayer")
replayed = json.load(open(sys.argv[2]))["replay"]
assert player["phase"] == "ended", player
for key in ("score", "result", "moves", "twozerofoureight", "board"):
    assert player["end"][key] == replayed[key], (key, player["end"][key], replayed[key])
assert back["screen"] == "TitleScreen" and back["kept"] == [], (back["screen"], back["kept"])
PY

# A tap on the row's Watch button opens it too.
at=$(python3 -c '
import sys
import dumps
view = dumps.read(sys.argv[1])[0]
l, t, r, b = [o for o in view["overlays"] if o["kind"] == "LeaderboardsView"][0]["rows"][0]["watch"]
print((l + r) // 2, (t + b) // 2)' "$work/watch.json")
printf 'online wait\ntap 320 1030\nframes 3\nonline wait\nframes 20\nkey Right\nframes 20\ntap %s\nframes 3\ndump\n' "$at" \
  > "$work/tap.txt"
STACKWELL_SERVER="$address" "$game" --headless --local-services --script "$work/tap.txt" --data-dir "$work/watcher" \
  --start TitleScreen | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["screen"] == "WatchScreen" and d["overlays"] == [], (d["screen"], d["overlays"])' || fail "a tap on Watch did not open it"

# A replay the server does not have; then the server gone.
message() {
  printf 'frames 2\nonline wait\nframes 2\ndump\n' > "$work/fail.txt"
  STACKWELL_SERVER="$address" "$game" --headless --script "$work/fail.txt" --data-dir "$work/watcher" --watch-id "$1" |
    python3 -c '
import json, sys
import dumps
d = json.load(sys.stdin)
p = dumps.one(d, "WatchPlayer")
back = [o for o in d["objects"] if o["kind"] == "WatchButton" and o["label"] == "Back"][0]
assert d["screen"] == "WatchScreen" and p["phase"] == "refused" and back["visible"], (p, back)
print(" ".join(p["message"]))'
}
[ "$(message 424242)" = "The replay could not be fetched: the server has no such replay." ] || fail "no plain word of a missing replay"
[ "$(message '1/../../v1/players')" = "The replay could not be fetched: there is no such replay." ] ||
  fail "an id that is no number reached the address"
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null || true
[ "$(message 1)" = "The replay could not be fetched: the server cannot be reached." ] || fail "no plain word of a server gone"
echo "watch: ok"
