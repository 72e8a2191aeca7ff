#!/usr/bin/env bash
# The end of a game through the runner: a classic game won and a timer game ended by the
# clock each reach the game over, count up, save the coins and the best of the mode, and
# lead on: a new game of the same mode, a share of the best, the title.
. "$(dirname "$0")/lib/common.sh" "$@"

{ cat "$(dirname "$0")/classic_win.txt"; cat <<'SCRIPT'
dump
frames 400
dump
# PLAY AGAIN
tap 320 800
frames 40
dump
SCRIPT
} > "$work/classic.txt"
"$game" --headless --script "$work/classic.txt" --seed 11 --data-dir "$work/data" \
  --start GameScreen --mode classic > "$work/classic.json"
cp "$work/data/tallyscore.ini" "$work/classic.ini"

cat > "$work/timer.txt" <<'SCRIPT'
frames 1300
dump
frames 400
# SHARE, and the sheet says it went out as a message
tap 170 1056
event share {"finished": 1, "completed": 1, "channel": 3}
frames 3
dump
# HOME
tap 470 934
frames 2
dump
SCRIPT
"$game" --headless --script "$work/timer.txt" --seed 11 --data-dir "$work/data" \
  --start GameScreen --mode timer > "$work/timer.json"

python3 - "$work/classic.json" "$work/timer.json" "$work/classic.ini" "$work/data/tallyscore.ini" <<'PY'
import base64, configparser, json, sys
from dumps import one, read as dumps

def box(d):
    return one(d, "ScoreBox")

def saved(path):
    ini = configparser.ConfigParser()
    ini.read(path)
    return {f"{s}/{k}": int(base64.b64decode(v)) for s in ini.sections() for k, v in ini[s].items()}

opened, counted, next_game = dumps(sys.argv[1])
assert opened["screen"] == "GameOverScreen", opened["screen"]
won = opened["state"]
assert counted["screen"] == "GameOverScreen"
goal = round(won["score"] / won["moves"])
assert box(counted)["temp"] == goal and box(counted)["done"] == 8, box(counted)
classic = saved(sys.argv[3])
assert classic["best/score"] == goal and classic["stars/ammount"] == won["stars"], classic
assert next_game["screen"] == "GameScreen" and next_game["state"]["timermode"] == 0, next_game["screen"]

over, shared, home = dumps(sys.argv[2])
assert over["screen"] == "GameOverScreen" and over["state"]["dead"] == 1, (over["screen"], over["state"]["dead"])
s = shared["state"]
total = s["score"] + 2048 * s["twozerofoureight"]
assert box(shared)["temp"] == total and box(shared)["done"] == 8, box(shared)
texts = [e["text"] for e in shared["services"]["share"]]
assert texts and texts[0].startswith(f"My best score on Stackwell is {s['bestscore2']}. Do you think you can beat it?"), texts
assert "Share completed successfully with Messages." in shared["log"], shared["log"]
assert len(shared["services"]["achievements"]) == 1, shared["services"]["achievements"]
timer = saved(sys.argv[4])
assert timer["best/score2"] == s["bestscore2"] == max(total, 0), (timer, s["bestscore2"])
assert timer["best/score"] == goal, "the classic best stays"
assert home["screen"] == "TitleScreen", home["screen"]
PY
echo "game over script test passed"
