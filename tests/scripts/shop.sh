#!/usr/bin/env bash
# A player with 40 coins leaves a timer game for the shop through the coin counter, buys
# a chip set and a background, and goes back: the same game resumes wearing both, and
# both save files hold the purchase.
. "$(dirname "$0")/lib/common.sh" "$@"

mkdir -p "$work/data"
printf '[tut]\ndone=1\n[stars]\nammount=NDA=\n' > "$work/data/tallyscore.ini"
cat > "$work/shop.txt" <<'SCRIPT'
frames 300
dump
# the coin counter at the top left of a timer game
tap 60 36
frames 2
# the chip sets tab, one swipe to chip set 1, buy
tap 320 289
press 400 576
frames 1
move 300 576
frames 1
release 300 576
frames 10
tap 320 992
# the backgrounds tab, one swipe to background 1, buy
tap 560 289
press 400 576
frames 1
move 300 576
frames 1
release 300 576
frames 10
tap 320 992
dump
# back to the game
tap 46 46
frames 2
dump
SCRIPT
"$game" --headless --script "$work/shop.txt" --seed 5 --data-dir "$work/data" --start GameScreen --mode timer \
  > "$work/dumps.json"

python3 - "$work/dumps.json" <<'PY'
import json, sys
from dumps import read
game, shop, back = read(sys.argv[1])
board = lambda d: [o["id"] for o in d["objects"] if o["kind"] == "Board"]
assert game["screen"] == "GameScreen" and board(game), game["screen"]
assert shop["screen"] == "ShopScreen" and shop["kept"] == ["GameScreen"], (shop["screen"], shop["kept"])
events = [e for e in shop["services"]["analytics"] if "action" in e]
assert events == [{"category": "Chips", "action": "C1"}, {"category": "Backgrounds", "action": "BG1"}], events
s = back["state"]
assert back["screen"] == "GameScreen" and back["kept"] == [], back["screen"]
assert board(back) == board(game), "a new game instead of the kept one"
assert (s["stars"], s["chips_in_use"], s["bg_in_use"], s["u_c1"], s["u_bg1"]) == (15, 1, 1, 1, 1), s
PY
grep -qx 'c1=MQ==' "$work/data/cu.ini" || fail "cu.ini: $(cat "$work/data/cu.ini")"
grep -qx 'bg1=MQ==' "$work/data/cu.ini" || fail "cu.ini: $(cat "$work/data/cu.ini")"
grep -qx 'ciu=1' "$work/data/cu.ini" && grep -qx 'bgiu=1' "$work/data/cu.ini" || fail "cu.ini: $(cat "$work/data/cu.ini")"
grep -qx 'ammount=MTU=' "$work/data/tallyscore.ini" || fail "tallyscore.ini: $(cat "$work/data/tallyscore.ini")"
echo "shop script test passed"
