#!/usr/bin/env bash
# Runs the scene fuzzer long: builds the sanitizer preset (or the one named by PRESET) and damages
# the shipped scenes and templates COUNT times from SEED, JOBS at a time. Crashes, hangs over 10 s,
# uncaught exceptions and sanitizer reports are listed with the mutation that makes them again;
# the damaged files and logs of failures are kept in KEEP.
#   tools/fuzz/fuzz.sh [SEED] [COUNT] [JOBS] [KEEP]
set -euo pipefail
cd "$(dirname "$0")/../.."
seed=${1:-$RANDOM$RANDOM}
count=${2:-5000}
jobs=${3:-$(nproc)}
keep=${4:-fuzz-failures}
preset=${PRESET:-asan}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target fuzz_scenes
exec "build/$preset/tools/fuzz/fuzz_scenes" --seed "$seed" --count "$count" --jobs "$jobs" \
  --timeout 10 --keep "$keep"
