#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while.
#   tests/fuzz/run.sh [SECONDS]     (default 60 seconds a target)
# A finding stops the run with the crashing input saved in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKESTROM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"${KESTROM_JOBS:-$(nproc)}"
mkdir -p build-fuzz/findings
for target in picture directory frame palette background script png; do
  work=build-fuzz/corpus/$target
  mkdir -p "$work"
  echo "fuzzing $target for ${seconds}s"
  build-fuzz/tests/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 -max_len=65000 \
    -print_final_stats=0 -artifact_prefix=build-fuzz/findings/$target- \
    "$work" tests/fuzz/corpus/$target 2>&1 | tail -n 1
done
