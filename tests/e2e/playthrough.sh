#!/usr/bin/env bash
# The play-through: the real game driven from outside, one script an edition.
#
#   tests/e2e/playthrough.sh [--long] [--only EDITION] [BUILD]     (BUILD: build)
#
# For each edition (classic, chain, bowling) whose tests/e2e/EDITION.script
# exists: a fresh copy of BUILD/run in BUILD/e2e/work/EDITION (its game.plist
# naming the edition, its own empty user folder), the script fed to the game
# driver there (--skip-splashes, the virtual clock, and the seed below, from
# which the deals, bonus cards and bonuses the scripts check follow; the copy
# is the working folder, so `snapshot 01-title.png` lands in it), then its
# PNGs moved to BUILD/e2e/EDITION/ for a person to look at. The driver's
# output is kept in BUILD/e2e/EDITION.log.
#
# An edition fails on the driver's non-zero exit, or a line of its output
# starting `failed ` (an expectation not met) or `timeout ` (a window or an
# idle wait that never came).
#
# Checks outside the driver: tests/e2e/EDITION.after.sh, if it exists, is
# sourced after a passing script with these set:
#   copy      the run-folder copy         saves   its user folder
#   log       the edition's log           pictures BUILD/e2e/EDITION
# plus common.sh's tools ($e2e_players_save, $e2e_dataset_tool, ...) and
# e2e_saves_load below. Its last status decides; what it prints goes to the log.
#
# --long: after each edition's script, long_edition EDITION (from
# tests/e2e/long.sh, sourced once) plays on; it adds to long_levels and
# long_snapshots and returns non-zero on a failure. The last line then is
#   playthrough: E editions, L levels, S snapshots, F failed
# and otherwise
#   playthrough: E editions, F failed
# Exit status 0 only when an edition ran and none failed.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/common.sh"

long=0
only=""
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --long) long=1 ;;
    --only)
      [ $# -ge 2 ] || { echo "usage: playthrough.sh [--long] [--only EDITION] [BUILD]" >&2; exit 2; }
      only="$2"
      shift ;;
    -*) echo "usage: playthrough.sh [--long] [--only EDITION] [BUILD]" >&2; exit 2 ;;
    *) build="$1" ;;
  esac
  shift
done
e2e_tools "${build:-$e2e_root/build}" || exit 2

# Real seconds a script may take before the driver is killed (stretched by
# e2e_seconds): a limit for a hang. On a machine loaded ten times over, a
# script took under three minutes.
: "${PLAYTHROUGH_SECONDS:=900}"

# The game's seed in every script: the values the scripts and their after
# hooks check were read from runs with it.
playthrough_seed=1

# e2e_saves_load COPY: the saves of a run that ended through the title's
# exit load: players.save by `players_save dump`, the user folder's game.plist
# by `dataset_tool settings` with first_run=0.
e2e_saves_load () {
  local copy="$1" folder
  folder="$(e2e_saves "$copy")"
  [ -n "$folder" ] || { echo "after: no user folder"; return 1; }
  "$e2e_players_save" dump "$folder" >"$copy/players.xml" ||
    { echo "after: players.save does not load"; return 1; }
  local settings
  settings="$(cd "$copy" && XDG_DATA_HOME="$copy/home" "$e2e_dataset_tool" settings .)" ||
    { echo "after: game.plist does not load"; return 1; }
  grep -q 'first_run=0' <<<"$settings" ||
    { echo "after: game.plist keeps first_run: $settings"; return 1; }
  echo "after: saves load"
}

if [ "$long" = 1 ]; then
  [ -f "$here/long.sh" ] || { echo "playthrough: --long needs $here/long.sh" >&2; exit 2; }
  long_levels=0
  long_snapshots=0
  . "$here/long.sh"
fi

out="$e2e_build/e2e"
mkdir -p "$out/work"
editions=0
failed=0
for edition in classic chain bowling; do
  [ -z "$only" ] || [ "$only" = "$edition" ] || continue
  script="$here/$edition.script"
  [ -f "$script" ] || continue
  editions=$((editions + 1))
  copy="$out/work/$edition"
  log="$out/$edition.log"
  pictures="$out/$edition"
  ok=1
  if ! e2e_copy "$copy" "$edition" >"$log" 2>&1; then
    ok=0
  else
    e2e_drive "$copy" "$PLAYTHROUGH_SECONDS" --skip-splashes --seed "$playthrough_seed" <"$script" >>"$log" 2>&1
    status=$?
    echo "exit $status" >>"$log"
    [ "$status" = 0 ] || ok=0
    grep -q -E '^(failed|timeout) ' "$log" && ok=0
    rm -rf "$pictures"
    mkdir -p "$pictures"
    find "$copy" -maxdepth 1 -name '*.png' -exec mv -t "$pictures" {} +
  fi
  if [ "$ok" = 1 ] && [ -f "$here/$edition.after.sh" ]; then
    saves="$(e2e_saves "$copy")"
    (. "$here/$edition.after.sh") >>"$log" 2>&1 || ok=0
  fi
  if [ "$ok" = 1 ] && [ "$long" = 1 ]; then
    long_edition "$edition" || ok=0
  fi
  if [ "$ok" = 1 ]; then
    echo "$edition ok"
  else
    failed=$((failed + 1))
    echo "$edition FAILED (log: $log)"
    grep -E '^(failed|timeout|exit|after:) ' "$log" | tail -5 | sed 's/^/  /'
  fi
done

if [ "$long" = 1 ]; then
  echo "playthrough: $editions editions, $long_levels levels, $long_snapshots snapshots, $failed failed"
else
  echo "playthrough: $editions editions, $failed failed"
fi
[ "$editions" -gt 0 ] && [ "$failed" = 0 ]
