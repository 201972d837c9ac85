#!/usr/bin/env bash
# The reliability stage of ./test, after both test suites: the fuzz targets for
# a bounded time in their own build, the program under memcheck through a long
# lesson (normal build), and a long soak in the sanitizer build, side by side.
# With CI=true each fuzz target runs 60 s and the soak up to 100 runs within
# 3 minutes; otherwise a few seconds and a few runs. SORGENTI_FUZZ_SECONDS,
# SORGENTI_SOAK_RUNS and SORGENTI_SOAK_SECONDS override.
# Usage: tests/reliability/stage.sh [NORMAL_BUILD SANITIZER_BUILD FUZZ_BUILD]
# (by default build, build-sanitize and build-fuzz of the repository)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
normal=${1:-$root/build} sanitizer=${2:-$root/build-sanitize} fuzz_build=${3:-$root/build-fuzz}
if [ "${CI:-}" = true ]; then
  fuzz_seconds=${SORGENTI_FUZZ_SECONDS:-60} soak_runs=${SORGENTI_SOAK_RUNS:-100}
  soak_seconds=${SORGENTI_SOAK_SECONDS:-180}
else
  fuzz_seconds=${SORGENTI_FUZZ_SECONDS:-5} soak_runs=${SORGENTI_SOAK_RUNS:-6}
  soak_seconds=${SORGENTI_SOAK_SECONDS:-30}
fi

"$root/tests/fuzz/run.sh" "$fuzz_build" "$fuzz_seconds" &
fuzz=$!

failed=0
"$here/memcheck.sh" "$normal/app/sorgenti-e-fronti" "$normal/reliability" || failed=1
# Seeds from 1000 on: the test suites' short soak has taken the first ones.
SORGENTI_SOAK_RUNS=$soak_runs SORGENTI_SOAK_SECONDS=$soak_seconds SORGENTI_SOAK_SEED=1000 \
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$sanitizer/tests/reliability_soak_test" --gtest_brief=1 || failed=1
wait "$fuzz" || failed=1
exit $failed
