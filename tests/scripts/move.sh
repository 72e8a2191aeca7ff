#!/usr/bin/env bash
# Moving progress from one data folder to another through a real local server that this
# test starts (SQLite in a temporary folder, an ephemeral port of 127.0.0.1): the old
# device shows a code; the new one types it, confirms, and starts over on the old one's
# coins, looks, power-ups, bests and tutorial, with its own sound kept. The code is spent
# once; the old device keeps its copy and goes on as a new player.
. "$(dirname "$0")/lib/common.sh" "$@"
. "$(dirname "$0")/lib/server.sh"
start_server

# DEVICE SCRIPT-LINES...: a run from the title's options, online, its dump in DEVICE.json.
# The ONLINE entry is the options' last; Down twice from Play online is Move my progress.
run() {
  local device="$1"; shift
  { printf 'online wait\nframes 3\ntap 320 1164\nframes 2\n'; printf '%s\n' "$@"; } > "$work/$device.txt"
  STACKWELL_SERVER="$address" "$game" --headless --script "$work/$device.txt" --data-dir "$work/$device" \
    --start TitleOptionsScreen > "$work/$device.json"
}
moves() { python3 -c 'import json,sys; print(json.dumps([o for o in json.load(open(sys.argv[1]))["overlays"] if o["kind"] == "MoveView"][0]))' "$1"; }

# The old device: owns chip set 4 and wears it, holds Freezers, coins and bests.
mkdir -p "$work/old" "$work/new"
printf '[u]\nc4=MQ==\nciu=4\npuf=Nw==\n' > "$work/old/cu.ini"
printf '[stars]\nammount=NDI=\n[best]\nscore=MTIz\nscore2=OTk5OQ==\n[tut]\ndone=1\n' > "$work/old/tallyscore.ini"
run old 'key Down' 'key Down' 'key Return' 'frames 1' 'key Return' 'frames 1' 'online wait' 'frames 1' 'dump'
code=$(moves "$work/old.json" | python3 -c 'import json,sys; print(json.load(sys.stdin)["code"])')
[ ${#code} = 10 ] || fail "no code: $(moves "$work/old.json")"
grep -q "$code" "$work/server.out" "$work/server.err" && fail "the server logged the code"

# The new device: muted, the tutorial pending; the code typed in small letters with a space.
printf '[mute]\noff=0\n' > "$work/new/tallyscore.ini"
typed=$(echo "${code:0:5} ${code:5}" | tr 'A-Z' 'a-z')
run new 'key Down' 'key Down' 'key Return' 'frames 1' 'key Down' 'key Return' 'frames 1' "type $typed" \
  'key Return' 'frames 1' 'dump' 'key Return' 'frames 1' 'online wait' 'frames 2' 'dump' 'key Return' 'frames 2' \
  'frames 200' 'dump'
python3 - "$work" <<'PY'
import dumps, os, sys
work = sys.argv[1]
confirming, moved, after = dumps.read(os.path.join(work, "new.json"))
view = lambda d: [o for o in d["overlays"] if o["kind"] == "MoveView"][0]
assert view(confirming)["step"] == "confirming", view(confirming)
assert view(moved)["step"] == "moved", view(moved)
# Started over on the moved progress; the sound stays this device's own.
s = after["state"]
got = {k: s[k] for k in ("stars", "bestscore", "bestscore2", "tut", "chips_in_use", "u_c4", "pu_freezer", "sound")}
assert got == {"stars": 42, "bestscore": 123, "bestscore2": 9999, "tut": 1, "chips_in_use": 4, "u_c4": 1,
               "pu_freezer": 7, "sound": 0}, got
assert not after["overlays"], after["overlays"]
# What was there is kept aside.
assert open(os.path.join(work, "new", "tallyscore.ini.bak")).read().startswith("[mute]")
PY

# Spent once: the same code again says so plainly.
run third 'key Down' 'key Down' 'key Return' 'frames 1' 'key Down' 'key Return' 'frames 1' "type $code" \
  'key Return' 'frames 1' 'key Return' 'frames 1' 'online wait' 'frames 2' 'dump'
message=$(moves "$work/third.json" | python3 -c 'import json,sys; print(json.load(sys.stdin)["message"])')
[ "$message" = "That code was used already. Ask your other device for a new one." ] || fail "spent code: $message"

# The old device keeps its copy, and signs up afresh as a new player with a name of its own.
old_player=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["online"]["player"])' "$work/old.json")
printf 'set tut 1\nframes 10\nset score 50\nframes 1300\nonline wait\nonline wait\ndump\n' > "$work/again.txt"
STACKWELL_SERVER="$address" "$game" --headless --script "$work/again.txt" --data-dir "$work/old" --seed 3 \
  --start GameScreen --mode timer > "$work/again.json"
python3 - "$work" "$old_player" <<'PY'
import json, os, sys
work, old_player = sys.argv[1], sys.argv[2]
again = json.load(open(os.path.join(work, "again.json")))
assert again["state"]["pu_freezer"] == 7 and again["state"]["chips_in_use"] == 4, again["state"]
assert again["online"]["player"] not in ("", old_player), again["online"]
assert again["online"]["queued"] == 0, again["online"]
account = json.load(open(os.path.join(work, "old", "online.json")))
assert account["name"].startswith("Player "), account
PY
echo "move: ok"
