# The long form of the play-through, sourced by playthrough.sh --long:
# long_edition EDITION plays every level of every pack of that edition by
# `autoplay`, one level at a time, and pictures each finish panel.
#
# Its player is made by `players_save build`: past the tutorial, with every
# level of every pack open in both modes (a new player opens the second pack
# only by play). The pictures go to BUILD/e2e/EDITION/long-NNN.png, the
# driver's output to BUILD/e2e/EDITION-long.log. Adds the levels played to
# long_levels and the pictures written to long_snapshots; fails on the
# driver's non-zero exit, a `stuck` or `failed` line, or a level of a pack
# that no `played` line names.

# Real seconds the long run of one edition may take (stretched by e2e_seconds).
: "${PLAYTHROUGH_LONG_SECONDS:=3600}"

# long_packs COPY: "PACK COUNT" per pack of the copy's data set, from each
# pack description's name and its level entries.
long_packs () {
  local description name count
  for description in "$1"/Resources/Pack*/Description.xml; do
    name="$(grep -o '<pack name="[^"]*"' "$description" | head -1 | sed 's/.*name="//;s/"$//')"
    count="$(grep -c '<level file=' "$description")"
    [ -n "$name" ] && echo "$name $count"
  done
}

# long_progress COPY: the packs element of a save with every level of every
# pack open, in both modes, on one line.
long_progress () {
  local mode name count i records=""
  while read -r name count; do
    records+="<pack name=\"$name\" last_level=\"-1\">"
    for ((i = 0; i < count; i++)); do records+='<level is_open="true" />'; done
    records+="</pack>"
  done < <(long_packs "$1")
  local packs="<packs>"
  for mode in packs_easy packs_hard; do packs+="<$mode>$records</$mode>"; done
  echo "$packs</packs>"
}

long_edition () {
  local edition="$1"
  local copy="$out/work/$edition-long" log="$out/$edition-long.log" pictures="$out/$edition"
  e2e_copy "$copy" "$edition" >"$log" 2>&1 || return 1
  local progress levels
  progress="$(long_progress "$copy")"
  levels="$(long_packs "$copy" | awk '{ n += $2 } END { print n + 0 }')"
  [ "$levels" -gt 0 ] || { echo "long: no levels in $copy" >>"$log"; return 1; }
  # The player's packs, whatever the first start saved, become the full set.
  e2e_player_past_tutorial "$copy" '/<packs>/,/<\/packs>/d' "/<\/plist>/a $progress" >>"$log" 2>&1 ||
    { echo "long: the player was not made" >>"$log"; return 1; }
  local script="$copy/long.script" i
  {
    printf 'ready\nuntil-open title\n'
    for ((i = 1; i <= levels; i++)); do printf 'autoplay 1\nsnapshot long-%03d.png\n' "$i"; done
    printf 'quit\n'
  } >"$script"
  e2e_drive "$copy" "$PLAYTHROUGH_LONG_SECONDS" --skip-splashes <"$script" >>"$log" 2>&1
  local status=$?
  echo "exit $status" >>"$log"
  local shots
  shots="$(find "$copy" -maxdepth 1 -name 'long-*.png' | wc -l)"
  mkdir -p "$pictures"
  find "$copy" -maxdepth 1 -name 'long-*.png' -exec mv -t "$pictures" {} +
  local played
  played="$(grep -c '^played ' "$log")"
  long_levels=$((long_levels + played))
  long_snapshots=$((long_snapshots + shots))
  local ok=0
  [ "$status" = 0 ] || ok=1
  grep -q -E '^(stuck|failed|timeout) ' "$log" && ok=1
  # Every level of every pack played at least once (LEVEL counted from 1 or
  # 0 as the driver prints it: the distinct pairs must number the levels).
  local distinct
  distinct="$(awk '$1 == "played" { print $2, $3 }' "$log" | sort -u | wc -l)"
  if [ "$distinct" -lt "$levels" ]; then
    echo "long: $distinct of $levels levels played" >>"$log"
    ok=1
  fi
  [ "$shots" = "$levels" ] || { echo "long: $shots of $levels finish panels pictured" >>"$log"; ok=1; }
  return $ok
}
