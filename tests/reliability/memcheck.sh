#!/usr/bin/env bash
# Runs the program headless under valgrind's memcheck through a long lesson
# (200 exit dialogs declined, 100 entries, 100 animations): any memory error
# or any block lost (definitely, indirectly or possibly) fails.
# Usage: tests/reliability/memcheck.sh PROGRAM WORK_FOLDER
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
"$here/lesson.sh" 100 100 200 >"$work/lesson.script"

status=0
SORGENTI_HOST=headless SORGENTI_SCRIPT="$work/lesson.script" \
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \
  --log-file="$work/memcheck.log" "$program" || status=$?
summary=$(grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|in use at exit' \
  "$work/memcheck.log" | sed 's/^==[0-9]*== *//' | tr '\n' ';')
if [ "$status" -ne 0 ]; then
  echo "memcheck: FAILED with status $status: $summary"
  cat "$work/memcheck.log"
  exit 1
fi
echo "memcheck of a long lesson: $summary"
