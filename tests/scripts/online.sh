#!/usr/bin/env bash
# The headless game against a real local server that this test starts (SQLite in a
# temporary folder, an ephemeral port of 127.0.0.1, every board verified). A timer game
# dealt from the server's ticket is posted at its game over and ranked with the result
# the server computed; an edited game is refused and nothing of it is ranked; the two
# players see the board in the leaderboards view. A ranked game saved on quit and
# continued still posts. With the server down a ranked game's
# post waits in the outbox across a restart of the game, and reaches the server once it
# is back. The daily board: the title's Daily button, the first finished daily game
# ranked, the next one practice and said so, and the daily share text.
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
server_binary="$(dirname "$game")/stackwell-server"
work=$(mktemp -d)
server=
stop_server() { if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; server=; fi; }
trap 'stop_server; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$server_binary" ] || { echo "no server binary beside the game: skipped"; exit 0; }
export PYTHONPATH="$here/lib${PYTHONPATH:+:$PYTHONPATH}"

# LISTEN (host:port), then the server runs in the background; its address in $address.
start_server() {
  : > "$work/server.out"
  "$server_binary" --listen "$1" --store "sqlite:$work/server.db" --rate-limit 0 > "$work/server.out" 2> "$work/server.err" &
  server=$!
  for _ in $(seq 200); do grep -q 'listening on' "$work/server.out" && break; sleep 0.05; done
  address=$(sed -n 's/.*listening on \(http:\/\/[0-9.]*:[0-9]*\).*/\1/p' "$work/server.out")
  [ -n "$address" ] || fail "the server did not start: $(cat "$work/server.err")"
}

column() { echo $((40 + 96 * ($1 - 1) + 40)); }
move() { printf 'tap %s 700\nframes 18\ntap %s 700\nframes 30\n' "$(column "$1")" "$(column "$2")"; }
# PLAYER SCREEN [OPTIONS...] < SCRIPT: one run of PLAYER's game online; its dumps in
# $work/PLAYER.json.
run() {
  local player="$1" start="$2"; shift 2
  mkdir -p "$work/$player"
  [ -f "$work/$player/tallyscore.ini" ] || printf '[tut]\ndone=1\n' > "$work/$player/tallyscore.ini"
  STACKWELL_SERVER="$address" "$game" --headless --local-services --script - --data-dir "$work/$player" \
    --start "$start" "$@" > "$work/$player.json"
}
# A new player: signed up, with its tickets and today's daily board, at the title.
sign_up() { printf 'online wait\nframes 2\ndump\n' | run "$1" TitleScreen; }
# PLAYER [SCRIPT LINES...]: a timer game of a few real moves to its end. --seed says 3,
# but a game that holds a ticket is dealt from the ticket's seed.
timer_game() {
  local player="$1"; shift
  { echo 'frames 200'; move 1 2; move 3 4; printf '%s\n' "$@"; move 5 6; move 2 3; echo 'frames 3000'; } > "$work/$player.txt"
  { cat "$work/$player.txt"; echo 'online wait'; echo 'dump'; } | run "$player" GameScreen --mode timer --seed 3
}

start_server 127.0.0.1:0
sign_up ann
sign_up bob
timer_game ann
timer_game bob 'set score 99999'  # an edited game: the server plays it again to another end
cp "$work/bob.json" "$work/bob-game.json"
# The boards from the title's podium; the first time, over them, the name offered is kept.
printf 'frames 2\ntap 320 1030\nframes 3\nkey Return\nonline wait\nframes 30\nkey Right\nframes 2\ndump\n' | run bob TitleScreen
python3 - "$work" "$(curl -s "$address/v1/boards/timer/top?limit=10")" <<'PY'
import json, os, sys
import dumps
work, top = sys.argv[1], json.loads(sys.argv[2])["rows"]
ann = json.load(open(os.path.join(work, "ann.json")))
assert ann["screen"] == "GameOverScreen" and ann["state"]["moves"] >= 1, (ann["screen"], ann["state"]["moves"])
assert ann["online"]["queued"] == 0 and ann["online"]["reachable"], ann["online"]
s = ann["state"]
total = s["score"] + 2048 * s["twozerofoureight"]
assert [(r["player"], r["result"]) for r in top] == [(int(ann["online"]["player"]), total)], (top, total)
# Bob's edited game: refused with one log line, gone from the outbox, ranked nowhere.
bob = dumps.read(os.path.join(work, "bob-game.json"))[-1]
refused = [l for l in bob["log"] if "refused a post" in l]
assert len(refused) == 1 and "/v1/boards/timer/games: status 422" in refused[0], bob["log"]
assert bob["online"]["queued"] == 0, bob["online"]
view = next(o for o in dumps.read(os.path.join(work, "bob.json"))[-1]["overlays"] if o["kind"] == "LeaderboardsView")
assert view["tab"] == "Timer" and view["online"], view
assert [(r["result"], r["mine"]) for r in view["rows"]] == [(total, False)], view["rows"]
PY

# A ranked game saved on quit keeps its ticket, and continued in the next run it still posts.
sign_up cy
{ echo 'frames 200'; move 1 2; echo 'quit'; } | run cy GameScreen --mode timer
grep -q '"ticket"' "$work/cy/game.json" || fail "game.json keeps no ticket: $(cat "$work/cy/game.json")"
{ echo 'tap 320 720'; echo 'frames 300'; move 3 4; echo 'frames 3000'; echo 'online wait'; echo 'dump'; } | run cy TitleScreen
python3 - "$work" "$(curl -s "$address/v1/boards/timer/top?limit=10")" <<'PY'
import json, os, sys
import dumps
cy = dumps.read(os.path.join(sys.argv[1], "cy.json"))[-1]
assert cy["screen"] == "GameOverScreen" and cy["online"]["queued"] == 0, (cy["screen"], cy["online"])
s = cy["state"]
rows = [(r["player"], r["result"]) for r in json.loads(sys.argv[2])["rows"]]
assert (int(cy["online"]["player"]), s["score"] + 2048 * s["twozerofoureight"]) in rows, (rows, cy["log"])
PY

# The server goes away: a ranked game's post waits in the outbox, across a restart.
port=${address##*:}
stop_server
{ cat "$work/ann.txt"; echo 'quit'; } | run ann GameScreen --mode timer --seed 3  # played to its end, then closed
python3 - "$work/ann/outbox.json" <<'PY'
import json, sys
posts = [p for p in json.load(open(sys.argv[1]))["posts"] if p["path"].startswith("/v1/boards/")]
assert [p["path"] for p in posts] == ["/v1/boards/timer/games"], posts
assert set(posts[0]["body"]) == {"ticket", "replay"}, posts
PY
start_server "127.0.0.1:$port"
printf 'online wait\ndump\n' | run ann TitleScreen
python3 - "$work" "$(curl -s "$address/v1/boards/timer/top?limit=10")" <<'PY'
import json, os, sys
again = json.load(open(os.path.join(sys.argv[1], "ann.json")))
assert again["online"]["queued"] == 0, again["online"]
rows = json.loads(sys.argv[2])["rows"]
assert [r["player"] for r in rows].count(int(again["online"]["player"])) == 1, rows
PY

# The daily board: the title's button shows today's date, unplayed.
sign_up dee
today=$(date -u +%F)
python3 - "$work/dee.json" "$today" <<'PY'
import json, sys
import dumps
d = dumps.read(sys.argv[1])[-1]
button = dumps.one(d, "DailyButton")
assert button and button["date"] == sys.argv[2] and not button["played"] and button["status"] == "not played yet", button
PY
# Today's deal, seen once and left; then played by real moves to its 2048.
daily_tap='tap 320 443'
printf '%s\nframes 300\ndump\n' "$daily_tap" | run dee TitleScreen
python3 -c "
import sys; import dumps; d = dumps.read(sys.argv[1])[-1]
assert d['screen'] == 'GameScreen' and d['state']['daily'] == 1, (d['screen'], d['state']['daily'])
import json; json.dump(d, open(sys.argv[2], 'w'))" "$work/dee.json" "$work/dealt.json"
python3 "$here/solve_classic.py" < "$work/dealt.json" > "$work/moves.txt"
{
  echo "$daily_tap"; echo 'frames 300'
  while read -r from to; do move "$from" "$to"; done < "$work/moves.txt"
  echo 'frames 400'; echo 'online wait'; echo 'dump'
  echo 'tap 170 1056'; echo 'frames 2'; echo 'dump'  # the share button
  echo 'tap 170 934'; echo 'frames 3'; echo 'key Return'; echo 'online wait'; echo 'frames 30'; echo 'dump'  # the boards
} > "$work/daily.txt"
run dee TitleScreen < "$work/daily.txt"
cp "$work/dee.json" "$work/daily.json"
# Played again: practice, said before it starts, and not posted.
{ echo "$daily_tap"; echo 'frames 100'; echo 'dump'; echo 'frames 200';
  while read -r from to; do move "$from" "$to"; done < "$work/moves.txt"
  echo 'frames 400'; echo 'online wait'; echo 'dump'; } | run dee TitleScreen
python3 - "$work" "$today" "$(curl -s "$address/v1/boards/daily-classic/top?limit=10")" <<'PY'
import json, os, sys
import dumps
work, today, top = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])["rows"]
ranked, shared, boards = dumps.read(os.path.join(work, "daily.json"))
assert ranked["screen"] == "GameOverScreen", ranked["screen"]
s = ranked["state"]
m = max(s["moves"], 1)
result = (2 * s["score"] + m) // (2 * m)  # rounded, as the game over shows it
player = int(ranked["online"]["player"])
assert [(r["player"], r["result"]) for r in top] == [(player, result)], (top, result)
text = shared["services"]["share"][0]["text"]
assert text.startswith(f"Stackwell daily {today}: {result} points per move, rank 1"), text
view = next(o for o in boards["overlays"] if o["kind"] == "LeaderboardsView")
assert view["tab"] == "Daily" and [(r["rank"], r["result"], r["mine"]) for r in view["rows"]] == [(1, result, True)], view
notice, practice = dumps.read(os.path.join(work, "dee.json"))
assert notice["state"]["daily"] == 2, notice["state"]["daily"]
assert any(o["kind"] == "PracticeNotice" for o in notice["overlays"]), notice["overlays"]
assert practice["screen"] == "GameOverScreen" and practice["online"]["queued"] == 0, practice["online"]
assert not any("/daily-classic/games" in l for l in practice["log"]), practice["log"]
PY
echo "online: ok"
