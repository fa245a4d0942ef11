#!/usr/bin/env bash
# killsave.sh [N] [BUILD]: N rounds (default 100) of a save storm killed by
# SIGKILL, in BUILD (default the normal tree, build). Each round starts from
# the same player with a known "player_undo_counter", runs "savestorm
# 1000000" and kills the driver 0-300 ms after its "storm" line. Then
# players.save must load with the counter between the start value and the
# start plus the storm's saves, the user folder's game.plist must be absent or
# load, and the next start must select that player with that counter.
# Last line: "killsave: K/N saves load"; exit 0 only when K = N.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

e2e_count_and_tools killsave.sh "${1:-100}" "${2:-$e2e_root/build}" || exit
rounds="$e2e_count"

storm=1000000
mkdir -p "$e2e_build/e2e"
work="$(mktemp -d "$e2e_build/e2e/killsave.XXXXXX")" || exit 1
copy="$work/run"
e2e_copy "$copy" classic >/dev/null || exit 1
e2e_player_past_tutorial "$copy" || { echo "killsave: no player past the tutorial" >&2; exit 1; }
saves="$(e2e_saves "$copy")"
[ -n "$saves" ] && [ -f "$saves/players.save" ] || { echo "killsave: no user folder" >&2; exit 1; }
# Each round starts from this user folder, the counter set anew.
"$e2e_players_save" dump "$saves" >"$work/player.xml" || exit 1
name="$(sed -n 's/.*<players current="\([^"]*\)".*/\1/p' "$work/player.xml" | head -n 1)"
[ -n "$name" ] || { echo "killsave: the saved list has no current player" >&2; exit 1; }
cp -a "$saves" "$work/saves"

# counter FILE: the player line's undo counter in a driver log.
counter () {
  sed -n 's/^player .* player_undo_counter=\([0-9-]*\).*/\1/p' "$1" | head -n 1
}

# round I: 0 when the round's saves load, else 1 with the reason on stdout.
round () {
  local i="$1" start=$((1000 + $1 * 17)) log="$work/round.log"
  rm -rf "$saves" && cp -a "$work/saves" "$saves"
  sed '/<key>player_undo_counter<\/key>/{n;s|<integer>[^<]*</integer>|<integer>'"$start"'</integer>|}' \
    "$work/player.xml" >"$work/start.xml"
  "$e2e_players_save" build "$work/start.xml" "$saves" >/dev/null || { echo "no start save"; return 1; }

  # The driver itself, not a shell around it, takes the signal.
  (cd "$copy" && XDG_DATA_HOME="$copy/home" exec "$e2e_driver" --skip-splashes - \
    < <(printf 'ready\nsavestorm %d\nquit\n' "$storm") >"$log" 2>&1) &
  # The start-up comes first: the same limit as the next start's below.
  local driver=$! deadline=$((SECONDS + $(e2e_seconds 300)))
  until grep -q '^storm$' "$log"; do
    if ! kill -0 "$driver" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      kill -KILL "$driver" 2>/dev/null
      wait "$driver" 2>/dev/null
      echo "no storm line: $(tail -n 3 "$log" | tr '\n' ' ')"
      return 1
    fi
    sleep 0.01
  done
  sleep "$(printf '0.%03d' $((RANDOM % 300)))"
  kill -KILL "$driver"
  wait "$driver" 2>/dev/null
  grep -q '^stormed ' "$log" && { echo "the storm ended before the kill"; return 1; }

  "$e2e_players_save" dump "$saves" >"$work/dump.xml" 2>"$work/dump.err" ||
    { echo "players.save does not load: $(cat "$work/dump.err")"; return 1; }
  local saved
  saved="$(sed -n '/<key>player_undo_counter<\/key>/{n;s|.*<integer>\([^<]*\)</integer>.*|\1|p}' "$work/dump.xml" | head -n 1)"
  case "$saved" in '' | *[!0-9]*) echo "no counter in the saved player"; return 1 ;; esac
  if [ "$saved" -lt "$start" ] || [ "$saved" -gt $((start + storm)) ]; then
    echo "counter $saved outside $start..$((start + storm))"
    return 1
  fi
  # The services' own reader: a start is a first one only without a
  # readable game.plist.
  if [ -e "$saves/game.plist" ]; then
    (cd "$copy" && XDG_DATA_HOME="$copy/home" "$e2e_dataset_tool" settings . 2>/dev/null) | grep -q 'first_run=0' ||
      { echo "game.plist does not load"; return 1; }
  fi

  # The limit only catches a hang: on a busy machine a start alone has
  # taken two minutes.
  printf 'ready\nplayer\nquit\n' | e2e_drive "$copy" 300 --skip-splashes >"$log" 2>&1 ||
    { echo "the next start failed: $(tail -n 3 "$log" | tr '\n' ' ')"; return 1; }
  grep -q "^player $name " "$log" || { echo "the next start selects $(grep '^player' "$log" | head -n 1)"; return 1; }
  [ "$(counter "$log")" = "$saved" ] || { echo "the next start reads counter $(counter "$log"), saved $saved"; return 1; }
  echo "counter $start -> $saved"
}

loaded=0
for ((i = 1; i <= rounds; i++)); do
  if outcome="$(round "$i")"; then
    loaded=$((loaded + 1))
    echo "round $i: ok, $outcome"
  else
    echo "round $i: FAILED: $outcome"
    cp -a "$saves" "$work/failed-$i" 2>/dev/null
  fi
done

if [ "$loaded" -eq "$rounds" ]; then
  rm -rf "$work"
else
  echo "killsave: the failed rounds' user folders stay in $work"
fi
echo "killsave: $loaded/$rounds saves load"
[ "$loaded" -eq "$rounds" ]
