#!/usr/bin/env bash
# Builds the fuzz targets in BUILD_DIR and runs them side by side, each for
# SECONDS_EACH seconds on a copy of its corpus; prints the executions of each.
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS_EACH
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

pids=()
names=()
for source in "$here"/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  target=${name%_fuzz}
  work="$build/run/$target"
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/crashes"
  cp "$here/corpus/$target/"* "$work/corpus/"
  ( cd "$work" && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
      "$build/$name" -max_total_time="$seconds" -seed=1 -print_final_stats=1 \
      -artifact_prefix="$work/crashes/" corpus >log 2>&1 ) &
  pids+=($!)
  names+=("$target")
done

failed=0
for i in "${!pids[@]}"; do
  log="$build/run/${names[$i]}/log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz ${names[$i]}: $runs executions in ${seconds} s, no fault"
  else
    echo "fuzz ${names[$i]}: FAILED (artifacts in $build/run/${names[$i]}/crashes)"
    tail -n 40 "$log"
    failed=1
  fi
done
exit $failed
