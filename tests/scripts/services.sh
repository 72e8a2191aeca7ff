#!/usr/bin/env bash
# The outside services through the runner: a notification that launched the game opens
# its link, the registration id is sent, two starts leave one reminder in the data
# folder's notifications file, and analytics reach the JSON-lines file.
. "$(dirname "$0")/lib/common.sh" "$@"

cat > "$work/push.json" <<'JSON'
{"type": "notification", "status": 1, "data": "{\"aps\": {\"alert\": \"New boards!\"}, \"url\": \"example.com/news\"}"}
JSON
cat > "$work/start.txt" <<'SCRIPT'
frames 200
event push {"type": "register", "status": 1, "reg_id": "id with spaces/+"}
event push {"type": "notification", "status": 1, "data": "{\"aps\": {\"alert\": \"late\"}, \"url\": \"example.com/late\"}"}
event push {"type": "notification", "status": 1, "data": "not json"}
frames 2
dump
SCRIPT
for run in 1 2; do
  "$game" --headless --script "$work/start.txt" --data-dir "$work/data" --seed 1 --push "$work/push.json" > "$work/dump$run.json"
done

python3 - "$work" <<'PY'
import json, sys, os
work = sys.argv[1]
d = json.load(open(os.path.join(work, "dump2.json")))
s = d["services"]
assert s["browser"] == [{"url": "http://example.com/news"}], s["browser"]
assert len(s["http"]) == 1 and s["http"][0]["url"].endswith("/php/sendRegId.php?regid=id%20with%20spaces%2F%2B"), s["http"]
assert "URL: example.com/late" in d["log"] and "ALERT: late" in d["log"], d["log"]
assert d["log"].count("PN: Notification Received!") == 3, d["log"]
calls = [n["call"] for n in s["notifications"]]
assert calls == ["cancel", "schedule"], calls
notes = json.load(open(os.path.join(work, "data", "notifications.json")))
assert [n["data"] for n in notes["scheduled"]] == ["daily_reward"], notes
lines = [json.loads(l) for l in open(os.path.join(work, "data", "analytics.jsonl"))]
assert sum("start" in l for l in lines) == 2 and all("time" in l for l in lines), lines
PY

# A push file that is not a JSON object is refused before anything runs.
echo 'not json' > "$work/bad.json"
set +e
"$game" --headless --script "$work/start.txt" --data-dir "$work/bad" --push "$work/bad.json" > /dev/null 2> "$work/err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "a bad push file gave status $status"
grep -q 'push file' "$work/err.txt" || fail "no message: $(cat "$work/err.txt")"
