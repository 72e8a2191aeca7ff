#!/usr/bin/env bash
# The README's pictures: `make docs` makes the same pixels on every run, and the pictures
# in docs/ are what it makes now (a change to a pictured screen runs `make docs` again).
. "$(dirname "$0")/lib/common.sh" "$@"
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/scripts/make-docs" "$game" "$work/one"
"$root/scripts/make-docs" "$game" "$work/two"
for picture in "$work"/one/*.png; do
  name=$(basename "$picture")
  cmp -s "$picture" "$work/two/$name" || fail "$name: two runs made different pictures"
  cmp -s "$picture" "$root/docs/$name" || fail "docs/$name is out of date: run make docs and commit it"
done
[ "$(ls "$work/one" | wc -l)" -eq "$(ls "$root"/docs/*.png | wc -l)" ] || fail "docs/ holds pictures that make docs does not make"
echo "docs: the pictures are made alike every time, and docs/ holds them"
