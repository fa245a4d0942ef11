#!/usr/bin/env bash
# Runs a command on a busy machine: N busy loops beside it.
#
#   tests/busy.sh N -- COMMAND [ARGUMENT...]
#
# Starts N processes that spin on a processor each, runs COMMAND, stops the
# loops (also when COMMAND fails or the run is interrupted) and exits with
# COMMAND's status. A test that passes here does not depend on the machine's
# speed; `tests/busy.sh $(( 2 * $(nproc) )) -- ./test` is the suite on a
# machine twice as busy as it has processors.
set -u

usage () {
  echo "usage: tests/busy.sh N -- COMMAND [ARGUMENT...]" >&2
  exit 2
}

[ $# -ge 3 ] || usage
case "$1" in
  '' | *[!0-9]*) usage ;;
esac
count="$1"
[ "$2" = "--" ] || usage
shift 2

loops=()
stop_loops () {
  [ ${#loops[@]} -gt 0 ] && kill "${loops[@]}" 2>/dev/null
  [ ${#loops[@]} -gt 0 ] && wait "${loops[@]}" 2>/dev/null
  loops=()
}
trap stop_loops EXIT
trap 'stop_loops; exit 130' INT
trap 'stop_loops; exit 143' TERM

for ((i = 0; i < count; ++i)); do
  # A loop of the shell's own: no fork per turn, one processor's worth.
  bash -c 'while :; do :; done' &
  loops+=("$!")
done

"$@"
status=$?
stop_loops
exit $status
