#!/usr/bin/env bash
# The game also compiles with the browser build's clang 14 and its standard library,
# which lack the std::ranges algorithms and floating-point from_chars/to_chars. This
# catches them in a native build too, before `make web` does.
set -euo pipefail
src="$(cd "$(dirname "$0")/../../src" && pwd)"
found=$(grep -rnE 'std::ranges::' "$src" --include='*.cpp' --include='*.hpp' || true)
if [ -n "$found" ]; then
  echo "FAIL: std::ranges algorithms, which the browser build lacks (use <algorithm> with iterators):" >&2
  echo "$found" >&2
  exit 1
fi
echo "portable: no std::ranges algorithm in src/"
