#!/usr/bin/env bash
# Writes an input script for a lesson: ENTRIES parameter entries, ANIMATIONS
# short animations (each stopped by the right button) and DECLINED exit
# dialogs answered No, spread evenly, then the exit confirmed.
# Usage: tests/reliability/lesson.sh ENTRIES ANIMATIONS DECLINED > lesson.script
set -euo pipefail
entries=$1 animations=$2 declined=$3

click() { printf 'move %d %d\npress left\nwait 50\nrelease left\nwait 50\n' "$1" "$2"; }

rounds=$(( entries > animations ? entries : animations ))
rounds=$(( rounds > declined ? rounds : declined ))
done_e=0 done_a=0 done_d=0
for (( r = 1; r <= rounds; r++ )); do
  # Each kind keeps its own pace, so every count comes out exact.
  if (( done_e * rounds < entries * r )); then
    click 60 50
    printf 'type %d\\n0.%d\\n0\\n%d\\n\nwait 50\n' $(( r % 10 )) $(( r % 7 )) $(( 1 + r % 5 ))
    done_e=$(( done_e + 1 ))
  fi
  if (( done_a * rounds < animations * r && done_e > 0 )); then
    click 70 90
    printf 'wait 600\npress right\nwait 300\nrelease right\nwait 50\n'
    done_a=$(( done_a + 1 ))
  fi
  while (( done_d * rounds < declined * r )); do
    click 10 10
    printf 'type n\nwait 50\n'
    done_d=$(( done_d + 1 ))
  done
done
click 10 10
printf 'type s\nwait 100\n'
