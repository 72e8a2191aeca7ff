#!/usr/bin/env bash
# Every analytics event the game sends reaches the data folder's JSON-lines file, from
# real play through the runner with the local services: a timer game with a 2048 that
# ends by the clock and whose game-over offer pays a video, a classic game won, the
# shop's popup video, purchases of every kind, and the free-coins button.
. "$(dirname "$0")/lib/common.sh" "$@"
data="$work/data"
mkdir -p "$data"
run() { "$game" --headless --local-services --seed 11 --data-dir "$data" --script "$@" > /dev/null; }
swipe='press 400 576
frames 1
move 300 576
frames 1
release 300 576
frames 10'

printf '[tut]\ndone=1\n' > "$data/tallyscore.ini"
cat > "$work/timer.txt" <<'SCRIPT'
frames 300
# the next game over is the offer's turn
set goad 0
place 1 9
place 2 9
place 3 0 1 2
place 4
place 5
place 6
frames 1
tap 80 700
frames 20
tap 176 700
frames 2100
# the offer's video face, the house video watched to the end and closed
tap 470 1056
frames 310
tap 528 320
frames 5
SCRIPT
run "$work/timer.txt" --start GameScreen --mode timer

cp "$(dirname "$0")/classic_win.txt" "$work/classic.txt"
run "$work/classic.txt" --start GameScreen --mode classic

# No coins: the shop's popup offers the video; then a purchase of each kind.
printf '[tut]\ndone=1\n[stars]\nammount=MA==\n' > "$data/tallyscore.ini"
cat > "$work/shop.txt" <<SCRIPT
frames 5
tap 320 568
frames 310
tap 528 320
frames 200
set stars 1000
tap 320 289
$swipe
tap 320 992
tap 560 289
$swipe
tap 320 992
tap 440 289
$swipe
tap 320 992
tap 201 289
frames 2
tap 320 992
$swipe
tap 320 992
$swipe
tap 320 992
SCRIPT
run "$work/shop.txt" --start ShopScreen

printf 'frames 5\ntap 320 385\nframes 310\ntap 528 320\nframes 5\n' > "$work/free.txt"
run "$work/free.txt" --start ShopScreen

python3 - "$data/analytics.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert all("time" in l for l in lines), "every line has its time"
events = {(l["category"], l["action"]) for l in lines if "category" in l}
expected = {
    ("Moves to 2048", "Took 1 moves to get to 2048"),
    ("Length of one game", "game length was 0 minutes"),
    ("Length to 2048", "New board to 2048 in 0 minutes"),
    ("Length to gameover", "New board to gameover in 0 minutes"),
    ("2048 Achieved", "2048 earned 1 times"),
    ("Moves to gameover time ran out", "Gameover in 0 moves"),
    ("Moves to gameover chips stacked too high", "Gameover in 1 moves"),
    ("Boards", "B1"), ("Chips", "C1"), ("Backgrounds", "BG1"),
    ("Powerups", "Freezer"), ("Powerups", "Popper"), ("Powerups", "Booster"),
    ("Rewarded Video", "Free Coins Button"), ("Rewarded Video", "Free Coins Popup Shop"),
    ("Rewarded Video", "Free Coins Popup Gameover"),
}
missing = expected - events
assert not missing, f"missing {sorted(missing)}; got {sorted(events)}"
assert {"screen": "shop"} in [{k: v for k, v in l.items() if k != "time"} for l in lines], "the shop's screen view"
assert sum("start" in l for l in lines) == 4, "one start a run"
PY
echo "analytics script test passed"
