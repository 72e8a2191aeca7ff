#!/usr/bin/env bash
# The name on the boards, typed, against a real local server that this test starts: the
# first time the boards open online the generated name is offered over them; a name the
# server refuses keeps the field open with the refusal in plain words under the rules; a
# name it takes is the one its boards show; the offer is made once.
. "$(dirname "$0")/lib/common.sh" "$@"
. "$(dirname "$0")/lib/server.sh"
start_server --unverified classic

backspaces() { for _ in $(seq "$1"); do echo 'key Backspace'; done; }
{
  printf 'online wait\nframes 3\n'
  printf 'tap 320 668\nframes 2\ndump\n'                       # the boards, and the name offered over them
  backspaces 11; printf 'type Ana@home\nkey Return\nframes 1\nonline wait\nframes 2\ndump\n'
  backspaces 5; printf 'type  Lee\nkey Return\nframes 1\nonline wait\nframes 2\ndump\n'
  printf 'key Escape\nframes 2\ntap 320 668\nframes 2\ndump\n'  # the boards again: no offer
} > "$work/script.txt"
STACKWELL_SERVER="$address" "$game" --headless --local-services --script "$work/script.txt" --data-dir "$work/device" \
  --start TitleOptionsScreen > "$work/dumps.json"

token=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["token"])' "$work/device/online.json")
curl -s -X POST -H "Authorization: Bearer $token" -d '{"result": 5}' "$address/v1/boards/classic/scores" > /dev/null
top=$(curl -s "$address/v1/boards/classic/top")
python3 - "$work/dumps.json" "$top" <<'PY'
import dumps, json, sys
offered, refused, taken, again = dumps.read(sys.argv[1])
kinds = lambda d: [o["kind"] for o in d["overlays"]]
name_view = lambda d: [o for o in d["overlays"] if o["kind"] == "NameView"][0]
assert kinds(offered) == ["LeaderboardsView", "NameView"], kinds(offered)
assert name_view(offered)["text"].startswith("Player "), name_view(offered)
assert name_view(offered)["rules"] == "1 to 16 letters or digits, spaces, . _ -", name_view(offered)
r = name_view(refused)
assert r["text"] == "Ana@home" and not r["waiting"], r
assert r["refusal"] == "The name holds \"@\", which is not a letter, a digit, a space, '.', '_' or '-'.", r
assert kinds(taken) == ["LeaderboardsView"], kinds(taken)
assert kinds(again) == ["LeaderboardsView"], kinds(again)
rows = json.loads(sys.argv[2])["rows"]
assert [row["name"] for row in rows] == ["Ana Lee"], rows
PY
echo "name: ok"
