#!/usr/bin/env bash
# A game with moves made, then `quit`; the next run's play button continues it with the
# same board, score and moves, and without dealing, and keeps it saved.
. "$(dirname "$0")/lib/common.sh" "$@"
mkdir -p "$work/data"
printf '[tut]\ndone=1\n' > "$work/data/tallyscore.ini"

# The splash, the title's classic play button, the slide and the deal; then two moves
# (a 4 onto a 4, a 2 onto a 4), and the player closes the game.
cat > "$work/play.txt" <<'SCRIPT'
frames 185
tap 320 560
frames 200
tap 176 700
frames 15
tap 464 700
frames 30
tap 272 700
frames 15
tap 80 700
frames 30
dump before.json
quit
dump never.json
SCRIPT
cat > "$work/again.txt" <<'SCRIPT'
frames 185
tap 320 560
frames 200
dump after.json
SCRIPT
cd "$work"
"$game" --headless --script play.txt --data-dir data --seed 3 || fail "first run"
[ ! -e never.json ] || fail "the run went on after quit"
[ -s data/game.json ] || fail "quit wrote no game.json"
"$game" --headless --script again.txt --data-dir data --seed 4 || fail "second run"
python3 - <<'CHECK' || fail "the game did not continue as it was"
import json
def game(path):
    d = json.load(open(path))
    board = {}
    for o in d['objects']:
        if o['kind'] == 'Chip':
            board.setdefault(o['x'], []).append((o['y'], o['level']))
    s = d['state']
    return d['screen'], {x: sorted(c) for x, c in board.items()}, s['score'], s['moves'], s['moves2']
before, after = game('before.json'), game('after.json')
assert before[3] == 2 and before[2] > 0, before
assert before == after, (before, after)
saved = json.load(open('data/game.json'))
assert 'classic' in saved, saved  # resumed, and kept until the game ends
CHECK
echo "resume script test passed"
