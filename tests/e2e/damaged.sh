#!/usr/bin/env bash
# damaged.sh [COUNT] [BUILD]: COUNT copies (default 12) of BUILD's run folder
# (default build-asan), each with one file of Resources removed or cut to
# half: a description, a level, a picture or a sound, from every folder in
# turn. The choice is seeded, so the same COUNT damages the same files again;
# DAMAGE='cut Pack01/level_03.xml' (or 'remove ...', one a line) runs those
# copies alone.
#
# In each copy the game driver starts the game and waits for the title
# (DAMAGED_SECONDS, default 60, stretched by e2e_seconds: four times in the
# sanitizer tree; a limit for a hang, a copy takes seconds). A copy passes
# when the title opens and the game quits with 0, or when the game ends with
# its data-set error (status 255 or 108) and says why on stderr. A signal, a
# timeout, any other status or a sanitizer report fails it; a failed copy is
# kept for a look, the others are deleted.
# Last line: `damaged: N copies, F failed`.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

count="${1:-12}"
build="${2:-$e2e_root/build-asan}"
jobs="${DAMAGED_JOBS:-4}"
title_seconds="${DAMAGED_SECONDS:-60}"
case "$count" in '' | *[!0-9]*) echo "usage: damaged.sh [COUNT] [BUILD]" >&2; exit 2 ;; esac
case "$title_seconds" in '' | *[!0-9]*) echo "damaged.sh: DAMAGED_SECONDS is no number of seconds" >&2; exit 2 ;; esac
e2e_tools "$build" || exit 1

work="$e2e_build/e2e/damaged"
rm -rf "$work"
mkdir -p "$work"

# The files that may be damaged, by folder and kind (the name's extension,
# "data" without one), in a fixed order.
resources="$e2e_build/run/Resources"
declare -A group_files=()
while IFS= read -r file; do
  name="${file##*/}"
  kind=data
  [[ "$name" == *.* ]] && kind="${name##*.}"
  folder="${file%/*}"
  [ "$folder" = "$file" ] && folder=.
  group_files["$folder $kind"]+="$file "
done < <(cd "$resources" && find . -type f -printf '%P\n' | LC_ALL=C sort)
mapfile -t groups < <(printf '%s\n' "${!group_files[@]}" | LC_ALL=C sort)

# A small generator of its own, so the choice is the same on every machine.
rng_state="${DAMAGED_SEED:-34}"
rng () { # rng N: a number 0..N-1 in rng_value
  rng_state=$(( (rng_state * 1103515245 + 12345) % 2147483648 ))
  rng_value=$(( (rng_state / 65536) % $1 ))
}
# shuffle NAME: the array NAME in a seeded order.
shuffle () {
  local -n list="$1"
  local i swap
  for (( i = ${#list[@]} - 1; i > 0; --i )); do
    rng $(( i + 1 ))
    swap="${list[i]}"
    list[i]="${list[rng_value]}"
    list[rng_value]="$swap"
  done
}
# The groups in a shuffled order, each group's files too; each copy takes the
# next group, that group's next file and a kind of damage, so every folder and
# kind comes in turn and a group's files before any of them again.
shuffle groups
declare -A visits=()
for group in "${groups[@]}"; do
  read -r -a files <<<"${group_files[$group]}"
  shuffle files
  group_files["$group"]="${files[*]}"
  visits["$group"]=0
done
damages=()
if [ -n "${DAMAGE:-}" ]; then
  mapfile -t damages <<<"$DAMAGE"
else
  for (( i = 0; i < count; ++i )); do
    group="${groups[i % ${#groups[@]}]}"
    read -r -a files <<<"${group_files[$group]}"
    file="${files[visits[$group] % ${#files[@]}]}"
    visits["$group"]=$(( visits[$group] + 1 ))
    rng 2
    if [ "$rng_value" = 0 ]; then damages+=("remove $file"); else damages+=("cut $file"); fi
  done
fi
editions=(classic chain bowling)

# damage_copy INDEX DAMAGE: makes copy INDEX, damages it, runs it; its verdict
# goes to the copy's "verdict" file as one line, "ok ..." or "failed ...".
damage_copy () {
  local index="$1" action="${2%% *}" file="${2#* }"
  local copy="$work/$(printf '%03d' "$index")"
  local edition="${editions[index % 3]}"
  e2e_copy "$copy" "$edition" || { echo "failed (no copy)" >"$work/$index.verdict"; return; }
  local target="$copy/Resources/$file"
  if [ ! -f "$target" ]; then
    echo "failed (no such file)" >"$work/$index.verdict"
    return
  fi
  if [ "$action" = remove ]; then
    rm -f "$target"
  else
    # A new file of the first half, so the run folder it came from keeps its own.
    local size
    size="$(stat -c %s "$target")"
    head -c "$(( size / 2 ))" "$target" >"$target.half" && mv "$target.half" "$target"
  fi
  printf 'ready\nuntil-open title\nquit\n' |
    e2e_drive "$copy" "$title_seconds" --skip-splashes >"$copy/out.log" 2>"$copy/err.log"
  local status=$?
  local reports verdict
  reports="$(e2e_reports "$copy/err.log")"
  if [ "$reports" != 0 ]; then
    verdict="failed ($reports sanitizer reports)"
  elif [ "$status" = 0 ] && grep -q '^opened title' "$copy/out.log"; then
    verdict="ok (title)"
  elif [ "$status" = 255 ] || [ "$status" = 108 ]; then
    # The sound library's own farewell is not the game's message; the line
    # naming the damaged file, if one does, is the one to show.
    local message
    message="$(grep -v -e '^\s*$' -e '^AL lib:' "$copy/err.log" | grep -F -m 1 "${file##*/}")" ||
      message="$(grep -v -e '^\s*$' -e '^AL lib:' "$copy/err.log" | tail -n 1)"
    if [ -n "$message" ]; then
      verdict="ok (status $status: $message)"
    else
      verdict="failed (status $status without a message)"
    fi
  elif [ "$status" = 124 ] || [ "$status" = 137 ]; then
    verdict="failed (no title in $(e2e_seconds "$title_seconds") s)"
  elif [ "$status" -gt 128 ]; then
    verdict="failed (signal $(( status - 128 )))"
  else
    verdict="failed (status $status)"
  fi
  echo "$verdict" >"$work/$index.verdict"
  case "$verdict" in ok*) rm -rf "$copy" ;; esac
}

failed=0
for (( first = 0; first < ${#damages[@]}; first += jobs )); do
  for (( i = first; i < first + jobs && i < ${#damages[@]}; ++i )); do
    damage_copy "$i" "${damages[i]}" &
  done
  wait
  for (( i = first; i < first + jobs && i < ${#damages[@]}; ++i )); do
    verdict="$(cat "$work/$i.verdict" 2>/dev/null || echo "failed (no verdict)")"
    echo "damage ${damages[i]} (${editions[i % 3]}): $verdict"
    case "$verdict" in ok*) ;; *) failed=$(( failed + 1 )) ;; esac
    rm -f "$work/$i.verdict"
  done
done
echo "damaged: ${#damages[@]} copies, $failed failed"
[ "$failed" = 0 ]
