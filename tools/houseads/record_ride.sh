#!/usr/bin/env bash
# Records the house ads' video: six seconds of a headless ride of level 1 (the shipped tuning),
# written to assets/Ads/HouseAdRide.json. The run is deterministic, so a rerun writes the same
# film until the level, the bike or the drawing change. Run after building (build/release).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
"$ROOT/build/release/motoflip" --headless --level 1 --data-dir "$DATA" --assets "$ROOT/assets" \
  --script "$ROOT/tools/houseads/ride.script" --max-seconds 8.5 \
  --record-film "$ROOT/assets/Ads/HouseAdRide.json" --record-from 2.5 >/dev/null
