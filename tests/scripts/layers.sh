#!/usr/bin/env bash
# The layers point down only: nothing in src/platform/ includes a game header. The
# backends are handed the art, the sounds and the start mode by main.cpp instead.
set -euo pipefail
src="$(cd "$(dirname "$0")/../../src" && pwd)"
found=$(grep -rnE '#include "(core|art|app|assist|gameover|shop|tutorial|services)/' "$src/platform" || true)
if [ -n "$found" ]; then
    echo "FAIL: src/platform includes game headers:" >&2
    echo "$found" >&2
    exit 1
fi
echo "layers: src/platform includes no game header"
