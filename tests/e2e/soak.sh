#!/usr/bin/env bash
# soak.sh [LEVELS] [BUILD]: LEVELS levels (default 200) played by the driver's
# autoplay in BUILD (default the sanitizer tree, build-asan): 40 % in the
# classic edition, 30 % chain, 30 % bowling, the three at once, each in its
# own copy of the run folder with a fresh user folder and a player past the
# tutorial. Fails on a sanitizer or leak report, a stuck level, a run that
# ends early or a non-zero exit. Last line: "soak: N levels, R reports".
# The work folder is removed after a clean soak and kept (and named) after a
# failing one.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

e2e_count_and_tools soak.sh "${1:-200}" "${2:-$e2e_root/build-asan}" || exit
levels="$e2e_count"

# Rounded shares; bowling takes what is left.
declare -A share
share[classic]=$(((levels * 4 + 5) / 10))
share[chain]=$(((levels * 3 + 5) / 10))
share[bowling]=$((levels - share[classic] - share[chain]))
editions=(classic chain bowling)

# A real-time limit for a hang (stretched by e2e_seconds, four times in the
# sanitizer tree): a level under the sanitizers is seconds, half a minute on a
# busy machine, and a stuck one ends itself after 20,000 frames.
seconds_per_level="${SOAK_SECONDS_PER_LEVEL:-60}"

mkdir -p "$e2e_build/e2e"
work="$(mktemp -d "$e2e_build/e2e/soak.XXXXXX")" || exit 1

declare -A pid
for edition in "${editions[@]}"; do
  n="${share[$edition]}"
  [ "$n" -gt 0 ] || continue
  (
    copy="$work/$edition"
    log="$work/$edition.log"
    {
      e2e_copy "$copy" "$edition" && e2e_player_past_tutorial "$copy"
    } >"$log" 2>&1 || { echo "soak: $edition: no player past the tutorial" >>"$log"; exit 1; }
    printf 'ready\nuntil-open title\nautoplay %d\nquit\n' "$n" |
      e2e_drive "$copy" $((120 + n * seconds_per_level)) --skip-splashes >>"$log" 2>&1
  ) &
  pid[$edition]=$!
done

played=0 reports=0 failed=0
for edition in "${editions[@]}"; do
  [ -n "${pid[$edition]:-}" ] || continue
  wait "${pid[$edition]}"
  status=$?
  log="$work/$edition.log"
  n="$(grep -c '^played ' "$log" || true)"
  r="$(e2e_reports "$log")"
  played=$((played + n))
  reports=$((reports + r))
  problem=""
  [ "$status" -eq 0 ] || problem="exit status $status"
  grep -q '^stuck ' "$log" && problem="${problem:+$problem, }$(grep '^stuck ' "$log" | head -n 1)"
  [ "$r" -eq 0 ] || problem="${problem:+$problem, }$r sanitizer reports"
  [ "$n" -eq "${share[$edition]}" ] || problem="${problem:+$problem, }$n of ${share[$edition]} levels played"
  if [ -n "$problem" ]; then
    failed=$((failed + 1))
    echo "soak: $edition FAILED: $problem (log $log)"
  else
    echo "soak: $edition ok: $n levels"
  fi
done

if [ "$failed" -eq 0 ]; then
  rm -rf "$work"
else
  echo "soak: the copies and logs stay in $work"
fi
echo "soak: $played levels, $reports reports"
[ "$failed" -eq 0 ]
