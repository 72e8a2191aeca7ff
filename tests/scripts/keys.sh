#!/usr/bin/env bash
# The game by keys alone, then the same walks by a game controller alone: a lift and a
# drop that merge, a refusal, the Popper popping at the cursor, the title to a game, the
# game over to a new game, a buy in the shop, the ways back, and a whole run. Each walk is written
# once in keys; its controller twin (the d-pad for the arrows and Tab, A for Return and
# Space, B for Esc, the right shoulder for P) must end in the very same dump.
. "$(dirname "$0")/lib/common.sh" "$@"
export PYTHONPATH="$work:$PYTHONPATH"
cat > "$work/walks.py" <<'PY'
import json, sys
from dumps import one, read
def focus(d):  # the kind of the button the ring is on
    ring = one(d, "FocusRing")
    return next((o["kind"] for o in d["objects"] if o["id"] == ring["focus"]), None)
PY

# The controller twin of a key walk.
as_pad() {
  sed -E -e 's/^key (Right|Left|Down)$/pad dp\L\1/' -e 's/^key Tab$/pad dpdown/' -e 's/^key Shift\+Tab$/pad dpup/' \
         -e 's/^key (Return|Space)$/pad a/' -e 's/^key Escape$/pad b/' -e 's/^key P$/pad rightshoulder/' -e 's/^key F$/pad x/' "$1"
}

walk() {  # NAME, then the runner's options; the walk's keys come on standard input
  local name="$1"; shift
  cat > "$work/$name.keys"
  as_pad "$work/$name.keys" > "$work/$name.pad"
  ! grep -q '^key' "$work/$name.pad" || fail "$name: a key without a controller twin: $(grep '^key' "$work/$name.pad")"
  for how in keys pad; do
    "$game" --headless --script "$work/$name.$how" --seed 3 --data-dir "$work/$name-$how" "$@" > "$work/$name.$how.json"
  done
  cmp -s "$work/$name.keys.json" "$work/$name.pad.json" || fail "$name: the controller walk ended elsewhere than the keys"
}

# A classic board: a 2 onto the 2 on a 4 merges twice; a 4 onto a 2 is refused and goes
# back home; Esc pauses and Esc again plays on; a touch hides the cursor.
walk board --start GameScreen --mode classic <<'SCRIPT'
frames 40
place 1 1 0
place 2 0
place 3 0
place 4 1
place 5
place 6
frames 5
dump
key Right
frames 1
key Return
frames 20
key Left
key Space
frames 60
dump
key Right
key Right
key Right
key Return
frames 20
key Left
key Down
frames 5
dump
key Return
frames 30
key Right
key Return
frames 40
dump
key Escape
frames 3
dump
key Escape
frames 3
dump
tap 320 60
frames 1
dump
SCRIPT
python3 - "$work/board.keys.json" <<'PY'
from walks import *
dumps = read(sys.argv[1])
def chips(d): return sorted((o["x"], o["y"], o["level"]) for o in d["objects"] if o["kind"] == "Chip")
start, merged, refused, home, paused, resumed, touched = dumps
cursor = one(start, "ColumnCursor")
assert cursor["column"] == 1 and not cursor["visible"], cursor
assert merged["state"]["score"] == 4 * 1 + 8 * 2, merged["state"]["score"]
assert chips(merged) == [(40, 912, 2), (232, 912, 0), (328, 912, 1)], chips(merged)
assert one(merged, "ColumnCursor")["column"] == 1 and one(merged, "ColumnCursor")["visible"]
assert one(refused, "RefusalBanner") is not None, "a 4 onto a 2 is refused"
assert one(refused, "Board")["drop"] == 1 and refused["state"]["moves"] == 1
assert one(refused, "ColumnCursor")["column"] == 3
assert chips(home) == [(40, 912, 2), (232, 912, 0), (328, 912, 1)], chips(home)
assert home["state"]["moves"] == 1, "back into its own column counts no move"
assert paused["screen"] == "OptionsScreen" and paused["kept"] == ["GameScreen"], (paused["screen"], paused["kept"])
assert resumed["screen"] == "GameScreen" and resumed["kept"] == [], resumed["screen"]
assert one(resumed, "ColumnCursor")["column"] == 4, "the cursor stays where it was"
assert not one(touched, "ColumnCursor")["visible"], "a touch hides the cursor"
PY

# A timer game: P arms the Popper, and the cursor's action pops the top of its column;
# the column above nothing falls, nothing is lifted, and one Popper is spent.
walk popper --start GameScreen --mode timer <<'SCRIPT'
frames 40
set pu_popper 2
place 1 1
place 2 0
place 3 2 1 0
place 4
place 5
place 6
frames 5
key P
frames 2
dump
key Right
key Right
key Return
frames 40
dump
SCRIPT
python3 - "$work/popper.keys.json" <<'PY'
from walks import *
dumps = read(sys.argv[1])
armed, popped = dumps
assert armed["state"]["pop"] == 1, armed["state"]["pop"]
column3 = sorted(o["level"] for o in popped["objects"] if o["kind"] == "Chip" and o["x"] == 232)
assert column3 == [1, 2], column3
assert popped["state"]["pu_popper"] == 1 and popped["state"]["pop"] == 0, popped["state"]
assert one(popped, "Board")["select"] == 0, "the pop lifted nothing"
PY

# The title to a classic game; the title's shop and options and back again.
walk title --start TitleScreen <<'SCRIPT'
frames 30
key Tab
key Tab
frames 1
dump
key Return
frames 3
dump
key Escape
frames 3
key Shift+Tab
frames 1
key Return
frames 3
dump
key Escape
frames 3
dump
key Return
frames 200
dump
SCRIPT
python3 - "$work/title.keys.json" <<'PY'
from walks import *
dumps = read(sys.argv[1])
tabbed, shop, options, title, playing = dumps
assert focus(tabbed) == "TitleShopButton", focus(tabbed)
assert shop["screen"] == "ShopScreen", shop["screen"]
assert options["screen"] == "TitleOptionsScreen", options["screen"]
assert title["screen"] == "TitleScreen" and focus(title) == "PlayButton", (title["screen"], focus(title))
assert playing["screen"] == "GameScreen" and playing["state"]["timermode"] == 0, playing["screen"]
PY

# A buy in the shop: Tab to the power-ups tab, open it, Tab down to the buy button, buy.
walk shop --start ShopScreen <<'SCRIPT'
set stars 100
frames 5
key Tab
key Tab
key Tab
key Return
frames 3
key Tab
key Tab
key Tab
key Tab
frames 1
dump
key Return
frames 3
dump
key Escape
frames 3
dump
SCRIPT
python3 - "$work/shop.keys.json" <<'PY'
from walks import *
dumps = read(sys.argv[1])
before, bought, left = dumps
assert focus(before) == "BuyButton", focus(before)
shop = one(before, "ShopController")
assert shop["screen"] == 1, shop["screen"]
assert bought["state"]["stars"] < 100, bought["state"]["stars"]
assert bought["state"]["pu_freezer"] > before["state"]["pu_freezer"], bought["state"]["pu_freezer"]
assert left["screen"] != "ShopScreen", left["screen"]
PY

# The game over to a new game: the ring starts on Play again.
{ cat "$(dirname "$0")/classic_win.txt"; cat <<'SCRIPT'
frames 400
dump
key Return
frames 200
dump
SCRIPT
} | walk gameover --start GameScreen --mode classic
python3 - "$work/gameover.keys.json" <<'PY'
from walks import *
dumps = read(sys.argv[1])
over, again = dumps
assert over["screen"] == "GameOverScreen", over["screen"]
assert focus(over) == "NewGameButton", focus(over)
assert again["screen"] == "GameScreen" and again["state"]["score"] == 0, again["screen"]
PY

# A whole run from a first launch, by keys alone and by the controller alone.
walk run < "$(dirname "$0")/key_walk.txt"
python3 - "$work/run.keys.json" <<'PY'
from walks import *
[end] = read(sys.argv[1])
s = end["state"]
assert end["screen"] == "GameScreen" and s["timermode"] == 0 and end["kept"] == [], (end["screen"], end["kept"])
assert s["tut"] == 1, "the tutorial and its shop tour are done"
assert s["pu_freezer"] == 4, "five Freezers bought on the tour, one used in the timer game"
assert s["bestscore2"] > 0, "the timer game reached its game over"
views = [a["screen"] for a in end["services"]["analytics"] if "screen" in a]
assert views == ["shop", "shop"], views
assert any(a.get("category") == "Moves to gameover time ran out" for a in end["services"]["analytics"])
PY

# What only the keys have: 1 to 6 move the cursor and tap there. Two 1024s merged in a
# timer game make a coin star, the board is cleared and dealt anew, and the new board
# starts the cursor on column 1 again.
cat > "$work/numbers.txt" <<'SCRIPT'
set tut 1
frames 40
place 1 9
place 2 9
place 3 0
place 4
place 5
place 6
frames 5
key 1
frames 20
key 2
frames 30
dump
frames 300
dump
SCRIPT
"$game" --headless --script "$work/numbers.txt" --seed 3 --data-dir "$work/numbers" --start GameScreen --mode timer \
  > "$work/numbers.json"
python3 - "$work/numbers.json" <<'PY'
from walks import *
merged, dealt = read(sys.argv[1])
assert one(merged, "Star") is not None, "the two 1024s merged into a coin star"
assert one(merged, "ColumnCursor")["column"] == 2
assert one(dealt, "BoardBuilder") is None and one(dealt, "Chip") is not None, "a new board"
assert one(dealt, "ColumnCursor")["column"] == 1, "a new board starts on column 1"
PY

# What only a controller has: X and Y for the Freezer and the Booster, Start to pause a
# game and to go back elsewhere, the shoulders for the shop's tabs.
cat > "$work/pad-game.txt" <<'SCRIPT'
frames 300
set pu_freezer 1
set pu_booster 1
pad x
pad y
frames 2
dump
pad start
frames 3
dump
pad start
frames 3
dump
SCRIPT
"$game" --headless --script "$work/pad-game.txt" --seed 3 --data-dir "$work/pad-game" --start GameScreen --mode timer \
  > "$work/pad-game.json"
cat > "$work/pad-shop.txt" <<'SCRIPT'
frames 5
pad rightshoulder
frames 3
dump
pad leftshoulder
pad leftshoulder
frames 3
dump
pad start
frames 3
dump
SCRIPT
"$game" --headless --script "$work/pad-shop.txt" --seed 3 --data-dir "$work/pad-shop" --start ShopScreen \
  > "$work/pad-shop.json"
python3 - "$work/pad-game.json" "$work/pad-shop.json" <<'PY'
from walks import *
used, paused, playing = read(sys.argv[1])
assert used["state"]["pu_freezer"] == 0 and used["state"]["freeze"] > 0, used["state"]
assert used["state"]["pu_booster"] == 0, used["state"]["pu_booster"]
assert paused["screen"] == "OptionsScreen" and playing["screen"] == "GameScreen", (paused["screen"], playing["screen"])
power_ups, offers, left = read(sys.argv[2])
assert one(power_ups, "ShopController")["screen"] == 1 and focus(power_ups) == "BuyButton"
assert one(offers, "ShopController")["screen"] == 0, "no tab left of the offers"
assert left["screen"] == "TitleScreen", left["screen"]
PY

echo "keys script test passed"
