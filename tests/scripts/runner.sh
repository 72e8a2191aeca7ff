#!/usr/bin/env bash
# The headless runner as tools use it: a scripted game replays byte for byte from its
# seed, a bad script line is reported before anything runs, and the dump keeps its keys.
. "$(dirname "$0")/lib/common.sh" "$@"

cat > "$work/play.txt" <<'SCRIPT'
# deal, then lift a chip and drop it somewhere else
frames 300
tap 80 700
frames 20
tap 272 700
frames 30
dump
SCRIPT

for run in 1 2; do
  "$game" --headless --script "$work/play.txt" --seed 7 --data-dir "$work/data$run" \
    --start GameScreen --mode timer > "$work/dump$run.json"
done
cmp -s "$work/dump1.json" "$work/dump2.json" || fail "same seed and script gave different dumps"

python3 - "$work/dump1.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for key in ("frame", "screen", "kept", "view", "state", "objects", "sounds", "log", "services"):
    assert key in d, key
assert d["frame"] == 354, d["frame"]
assert d["screen"] == "GameScreen"
assert d["state"]["timermode"] == 1
kinds = {o["kind"] for o in d["objects"]}
assert {"Board", "Chip", "HudBar"} <= kinds, kinds
board = next(o for o in d["objects"] if o["kind"] == "Board")
for field in ("select", "drop", "canpress", "wait", "now", "prev"):
    assert field in board, field
assert d["state"]["moves2"] == 1, d["state"]["moves2"]
assert any(s["name"] == "lift" for s in d["sounds"])
PY

# A bad line: exit status 2 and script:LINE: on standard error, and nothing runs.
printf 'frames 5\nfrobnicate 3\ndump\n' > "$work/bad.txt"
set +e
"$game" --headless --script "$work/bad.txt" --data-dir "$work/bad" > "$work/out.txt" 2> "$work/err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "bad line gave status $status"
grep -q '^script:2: ' "$work/err.txt" || fail "no script:2: message: $(cat "$work/err.txt")"
[ ! -s "$work/out.txt" ] || fail "a bad script still ran"

# Every bad value: status 2, one line on standard error, no raw control bytes, nothing run.
one_line_error() {  # WHAT, then the command line
  local what="$1"; shift
  set +e
  "$@" > "$work/out.txt" 2> "$work/err.txt"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$what gave status $status: $(cat "$work/err.txt")"
  [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err.txt")"
  if LC_ALL=C grep -q '[[:cntrl:]]' "$work/err.txt"; then fail "$what: control bytes in the message"; fi
  [ ! -s "$work/out.txt" ] || fail "$what: something ran"
}
for line in 'set nosuchfield 1' 'place 7 1' 'goto NoScreen' 'frames -1' 'network maybe' 'event ads {not json}' \
    'frames 2147483648' 'frames 99999999999999999999' 'frames nan' 'frames inf' 'frames 1e19' 'frames 2.5' \
    'set moves nan' 'set moves inf' 'set moves 1e19' 'set stars 1e30' 'set moves 2.5' 'set pid2 nan' \
    'press nan 3' 'tap 1e300 5' 'place 1 nan' 'place 1 99999999999999999999' \
    'display 0 800' 'display 390 844 47' 'display 390 844 500 400' 'display nan 5' \
    $'frob\x1b[31m' $'goto \x07Bell' 'type' 'type ' $'type a\x1bb' 'key Delete'; do
  printf '%s\ndump\n' "$line" > "$work/bad.txt"
  one_line_error "'$line'" "$game" --headless --script "$work/bad.txt" --data-dir "$work/bad"
  grep -q '^script:1: ' "$work/err.txt" || fail "'$line': $(cat "$work/err.txt")"
done

printf 'dump\n' > "$work/ok.txt"
one_line_error "a bad option" "$game" --frobnicate
one_line_error "a bad option with control bytes" "$game" $'--frob\x1b]0;title\x07'
one_line_error "a script that is a folder" "$game" --headless --script "$work" --data-dir "$work/bad"
one_line_error "an empty data folder name" "$game" --headless --script "$work/ok.txt" --data-dir ""
for seed in 18446744073709551616 ' 5' '+5' '5 ' -1 0x10 ''; do
  one_line_error "seed '$seed'" "$game" --headless --script "$work/ok.txt" --data-dir "$work/bad" --seed "$seed"
done
one_line_error "an unknown start screen" "$game" --headless --script "$work/ok.txt" --data-dir "$work/bad" \
  --start $'No\x1bScreen'
"$game" --headless --script "$work/ok.txt" --data-dir "$work/bad" --seed 18446744073709551615 > /dev/null ||
  fail "the largest seed is refused"

# A column placed while the board is still being dealt ends the deal, and play goes on.
cat > "$work/place.txt" <<'SCRIPT'
frames 40
place 1 3 2
place 2 3
frames 5
tap 80 700
frames 20
tap 176 700
frames 60
dump
SCRIPT
"$game" --headless --script "$work/place.txt" --seed 3 --data-dir "$work/place" --start GameScreen > "$work/d.json"
python3 - "$work/d.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
kinds = [o["kind"] for o in d["objects"]]
assert "BoardBuilder" not in kinds, kinds
assert d["state"]["moves2"] == 1, d["state"]["moves2"]
PY
# A phone's display, notch and home indicator: the whole game in view, clear of both.
printf 'frames 5\ndisplay 390 844 47 34\nframes 1\ndump\n' > "$work/display.txt"
"$game" --headless --script "$work/display.txt" --seed 3 --data-dir "$work/display" --start TitleScreen > "$work/d.json"
python3 - "$work/d.json" <<'PY'
import json, sys
v = json.load(open(sys.argv[1]))["view"]
units = 640 / 390  # of the view per display pixel
assert v["x"] == 0 and v["w"] == 640, v
assert abs(v["w"] / v["h"] - 390 / 844) < 1e-9, v
assert v["y"] + 47 * units <= 0 and v["y"] + v["h"] - 34 * units >= 1136, v
PY
# --help names every control a player has, the screens --start opens and the folder the
# saves live in; neither it nor --version creates anything.
mkdir "$work/home"
help=$(HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$game" --help)
for needed in "Controls:" "1 to 6" "F11" "Ctrl+Q" "Esc" "Left, Right" "Shift+Tab" "F, B, P" "Game controller" \
    "Start" "Saves live in $work/home/data/" "Screens for --start:" " TitleScreen" " GameScreen" " ShopScreen" \
    " GameOverScreen" " OptionsScreen"; do
  grep -qF -- "$needed" <<<"$help" || fail "--help does not mention $needed"
done
HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$game" --version > /dev/null
[ -z "$(ls -A "$work/home")" ] || fail "--help or --version made $(ls -A "$work/home")"

# A script beyond its caps, or from a source that is no file: refused before anything
# runs. A line of 4096 bytes is the longest taken.
printf 'frames 1%s\ndump\n' "$(printf ' %.0s' $(seq 4088))" > "$work/longest.txt"
"$game" --headless --script "$work/longest.txt" --data-dir "$work/caps" > /dev/null || fail "a 4096-byte line is refused"
printf 'frames 1\nframes 1%s\ndump\n' "$(printf ' %.0s' $(seq 4089))" > "$work/caps.txt"
one_line_error "a 4097-byte line" "$game" --headless --script "$work/caps.txt" --data-dir "$work/caps"
grep -q '^script:2: ' "$work/err.txt" || fail "a long line: $(cat "$work/err.txt")"
head -c $((16 << 20)) /dev/zero | tr '\0' '\n' > "$work/huge.txt"
echo dump >> "$work/huge.txt"
one_line_error "a script over 16 MiB" "$game" --headless --script "$work/huge.txt" --data-dir "$work/caps"
grep -q "^script:$(((16 << 20) + 1)): " "$work/err.txt" || fail "a huge script: $(cat "$work/err.txt")"
one_line_error "endless standard input" sh -c '"$1" --headless --script - --data-dir "$2" < /dev/zero' - "$game" "$work/caps"
grep -q '^script:1: ' "$work/err.txt" || fail "endless input: $(cat "$work/err.txt")"
for source in /dev/zero /dev/urandom; do
  one_line_error "a script from $source" "$game" --headless --script "$source" --data-dir "$work/caps"
done
mkfifo "$work/fifo"
one_line_error "a named pipe with no writer" timeout 10 "$game" --headless --script "$work/fifo" --data-dir "$work/caps"
for line in 'key NoSuchKey' 'key F11' 'key 7' 'pad z'; do
  printf 'frames 1\n%s\n' "$line" > "$work/bad.txt"
  one_line_error "'$line'" "$game" --headless --script "$work/bad.txt" --data-dir "$work/caps"
  grep -q '^script:2: ' "$work/err.txt" || fail "'$line': $(cat "$work/err.txt")"
done

# A data folder the game cannot use is refused at start, in one line and status 2: a
# file, a path under a file, a name too long for the system. A folder not there yet is
# made with its parents.
touch "$work/a-file"
for folder in "$work/a-file" "$work/a-file/under" "$work/$(printf 'x%.0s' $(seq 300))"; do
  one_line_error "data folder ${folder:0:80}" "$game" --headless --script "$work/ok.txt" --data-dir "$folder"
  grep -q 'cannot be used' "$work/err.txt" || fail "${folder:0:80}: $(cat "$work/err.txt")"
  if grep -q 'unreadable' "$work/err.txt"; then fail "a refused folder says something was kept"; fi
done
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy one_line_error "a window on a file" "$game" --data-dir "$work/a-file"
"$game" --headless --script "$work/ok.txt" --data-dir "$work/new/deep/folder" > /dev/null || fail "a new folder is refused"
[ -d "$work/new/deep/folder" ] || fail "a new data folder was not made"

# No display at all: SDL would fall back to an invisible window. The game says so, points
# to --headless and ends with status 1, whether the driver is unset or empty.
for driver in unset empty; do
  set +e
  if [ "$driver" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 "$game" --data-dir "$work/nd" 2> "$work/err.txt"
  else
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy timeout 20 "$game" --data-dir "$work/nd" 2> "$work/err.txt"
  fi
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "no display ($driver driver): status $status"
  grep -q 'no window can be opened.*--headless' "$work/err.txt" || fail "no display: $(cat "$work/err.txt")"
done

echo "runner script test passed"

