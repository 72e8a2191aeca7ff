#!/usr/bin/env bash
# A whole timer game through the runner: the deal, a 2048, the coin star and the
# clearing, a second board, and the end by the clock; then a classic game to its win.
. "$(dirname "$0")/lib/common.sh" "$@"

cat > "$work/timer.txt" <<'SCRIPT'
frames 300
# two 1024s side by side, a few small chips elsewhere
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
frames 15
dump
frames 80
dump
frames 400
dump
frames 1200
dump
SCRIPT
# A player who has done the tutorial: the games deal preset boards.
mkdir -p "$work/data"
printf '[tut]\ndone=1\n' > "$work/data/tallyscore.ini"
"$game" --headless --script "$work/timer.txt" --seed 11 --data-dir "$work/data" \
  --start GameScreen --mode timer > "$work/timer.json"

{ cat "$(dirname "$0")/classic_win.txt"; cat <<'SCRIPT'
dump
SCRIPT
} > "$work/classic.txt"
"$game" --headless --script "$work/classic.txt" --seed 11 --data-dir "$work/data" \
  --start GameScreen --mode classic > "$work/classic.json"

python3 - "$work/timer.json" "$work/classic.json" <<'PY'
import json, sys
from dumps import kinds, read as dumps

merge, paid, second_board, end = dumps(sys.argv[1])
assert "Star" in kinds(merge), kinds(merge)
assert merge["state"]["score"] == 2048, merge["state"]["score"]
assert any(s["name"] == "2048" for s in merge["sounds"])
assert {"category": "Length to 2048", "action": "New board to 2048 in 0 minutes"} in merge["services"]["analytics"]

assert paid["state"]["stars"] == 10 and paid["state"]["twozerofoureight"] == 1, paid["state"]
assert "BoardClearer" in kinds(paid) or "BoardBuilder" in kinds(paid), kinds(paid)
actions = [e.get("action", "") for e in paid["services"]["analytics"]]
assert "Took 1 moves to get to 2048" in actions, actions
assert paid["services"]["achievements"], "the 2048 achievement was posted"
assert paid["state"]["moves2"] == 0

chips = [o for o in second_board["objects"] if o["kind"] == "Chip"]
assert sum(2 ** (c["level"] + 1) for c in chips) == 2048, "a whole new board"
assert "BoardBuilder" not in kinds(second_board)
assert second_board["state"]["score"] == 2048 + 4 + 8 + 16

assert end["screen"] == "GameOverScreen", end["screen"]
assert end["state"]["dead"] == 1
actions = [e.get("action", "") for e in end["services"]["analytics"]]
assert "game length was 0 minutes" in actions, actions
assert "New board to gameover in 0 minutes" in actions, actions

(won,) = dumps(sys.argv[2])
assert won["screen"] == "GameOverScreen" and won["state"]["dead"] == 0, (won["screen"], won["state"]["dead"])
PY
echo "timer game script test passed"
