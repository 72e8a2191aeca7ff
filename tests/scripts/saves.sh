#!/usr/bin/env bash
# The save files as a player's device holds them, through the real game's start-up.
. "$(dirname "$0")/lib/common.sh" "$@"
printf 'frames 185\ndump\n' > "$work/s.txt"

# A fresh install writes the whole unlock record with its first-run values.
"$game" --headless --script "$work/s.txt" --data-dir "$work/fresh" > "$work/d.json"
expected=$'[u]\nb0=MQ==\nb1=MA==\nb2=MA==\nb3=MA==\nb4=MA==\nb5=MA==\nb6=MA==\nb7=MA==\nb8=MQ==\nb9=MQ==\nc0=MQ==\nc1=MA==\nc2=MA==\nc3=MA==\nc4=MA==\nc5=MA==\nc6=MA==\nc7=MA==\nc8=MA==\nc9=MQ==\npuf=MA==\npup=MA==\npub=MA==\nbg0=MQ==\nbg1=MA==\nbg2=MA==\nbg3=MA==\nbg4=MA==\nbg5=MA==\nbg6=MA==\nbg7=MA==\nbg8=MA==\nUE=MQ=='
[ "$(cat "$work/fresh/cu.ini")" = "$expected" ] || fail "fresh cu.ini: $(cat "$work/fresh/cu.ini")"
[ ! -e "$work/fresh/tallyscore.ini" ] || fail "start-up wrote tallyscore.ini"
python3 -c "import json,sys; s=json.load(open(sys.argv[1]))['state']; assert s['stars']==9 and s['sound']==1, s" "$work/d.json"

# A saved timer best of 700 (base64 of "700") comes back as bestscore2.
mkdir -p "$work/best"
printf '[best]\nscore2=NzAw\n' > "$work/best/tallyscore.ini"
"$game" --headless --script "$work/s.txt" --data-dir "$work/best" > "$work/d.json"
python3 -c "import json,sys; s=json.load(open(sys.argv[1]))['state']; assert s['bestscore2']==700, s['bestscore2']" "$work/d.json"

# Files of random bytes load as defaults, and the game still starts. The bytes come from
# seeded generators, so a failing seed can be replayed: SAVES_JUNK_SEEDS="7" bash saves.sh GAME.
junk() { python3 -c "import random,sys; r=random.Random(sys.argv[1]); sys.stdout.buffer.write(r.randbytes(4096))" "$1"; }
for seed in ${SAVES_JUNK_SEEDS:-1 2 3}; do
  rm -rf "$work/junk" && mkdir -p "$work/junk"
  junk "cu $seed" > "$work/junk/cu.ini"
  junk "tally $seed" > "$work/junk/tallyscore.ini"
  "$game" --headless --script "$work/s.txt" --data-dir "$work/junk" > "$work/d.json" || fail "junk seed $seed: the game did not start"
  python3 -c "
import json,sys; s=json.load(open(sys.argv[1]))['state']
assert s['stars']==9 and s['bestscore2']==0 and s['board_in_use']==0 and s['u_b8']==1 and s['pu_freezer']==0, s" "$work/d.json" \
    || fail "junk seed $seed: the saves did not load as defaults"
done
echo "save files script test passed"
