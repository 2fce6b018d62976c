#!/usr/bin/env bash
# A libFuzzer campaign on one fuzz target: tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Targets: the files of fuzz/targets (level, remoteconfig, records, stored, script, cmdline).
#
# Installs clang-14 and its runtime when missing, builds the target with -fsanitize=fuzzer,
# address,undefined in build/fuzz, and runs it for SECONDS on the committed corpus. New inputs
# that widen coverage stay in build/fuzz/corpus/TARGET (not committed); an input that crashes,
# leaks or trips a sanitizer is copied into fuzz/corpus/TARGET as crash-<hash>, so that the
# replay in CI keeps it as a regression input once it is fixed. Exit status: libFuzzer's.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"

if [ $# -lt 2 ]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options...]" >&2
  echo "targets: $(cd "$ROOT/fuzz/targets" && ls *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
TARGET="$1"; SECONDS_TO_RUN="$2"; shift 2
if [ ! -f "$ROOT/fuzz/targets/$TARGET.cpp" ]; then
  echo "tools/fuzz.sh: no fuzz target '$TARGET' in fuzz/targets" >&2
  exit 2
fi

install_fuzz_packages
FUZZ_BUILD="${MOTOFLIP_FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"
if [ ! -f "$FUZZ_BUILD/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMOTOFLIP_FUZZ=ON >/dev/null
fi
cmake --build "$FUZZ_BUILD" --target "fuzz_$TARGET" -j "${MOTOFLIP_FUZZ_JOBS:-4}" -- --no-print-directory |
  grep -vE '^\[ *[0-9]+%\] (Building|Linking|Built)' || true
[ "${PIPESTATUS[0]}" -eq 0 ]

WORK="$FUZZ_BUILD/corpus/$TARGET"
ARTIFACTS="$FUZZ_BUILD/artifacts/$TARGET"
SEEDS="$ROOT/fuzz/corpus/$TARGET"
mkdir -p "$WORK" "$ARTIFACTS"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
"$FUZZ_BUILD/fuzz/fuzz_$TARGET" -max_total_time="$SECONDS_TO_RUN" -artifact_prefix="$ARTIFACTS/" \
  -print_final_stats=1 -timeout=25 -rss_limit_mb=2048 "$@" "$WORK" "$SEEDS" || status=$?

for found in "$ARTIFACTS"/crash-* "$ARTIFACTS"/leak-* "$ARTIFACTS"/timeout-* "$ARTIFACTS"/oom-*; do
  [ -f "$found" ] || continue
  cp "$found" "$SEEDS/$(basename "$found")"
  echo "tools/fuzz.sh: saved $(basename "$found") as a regression input in fuzz/corpus/$TARGET"
done
exit "$status"
