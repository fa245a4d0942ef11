# Shared by the end-to-end scripts: copies of a build's run folder, fresh user
# folders, the game driver run in them, saved players, and the sanitizers'
# reports. Sourced, never run.

e2e_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# A run of the game without a display or a sound card unless the caller
# chose a video driver (x11 under Xvfb, say).
: "${SDL_VIDEODRIVER:=offscreen}"
export SDL_VIDEODRIVER
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# The software renderer's shader cache makes every exit wait for its writer
# thread (some 20 s under the sanitizers); the runs gain nothing from it.
export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
# Leaks that system libraries keep are not the game's.
export LSAN_OPTIONS="suppressions=$e2e_root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Every real-time limit of these scripts catches a hang, never a slow
# machine: each is generous, and a whole-number scale stretches it further
# where every run is slower: ZC_TIME_SCALE when set (CTest sets it), else the
# build tree's own (BUILD/test-time-scale, 4 in a sanitizer tree; see
# e2e_tools). e2e_seconds N: N real seconds, stretched.
e2e_scale=1
e2e_set_scale () {
  e2e_scale="${1%%.*}"
  case "$e2e_scale" in '' | *[!0-9]* | 0) e2e_scale=1 ;; esac
}
[ -z "${ZC_TIME_SCALE:-}" ] || e2e_set_scale "$ZC_TIME_SCALE"
e2e_seconds () {
  echo $(( $1 * e2e_scale ))
}

# e2e_tools BUILD: the tools of that build tree, checked.
e2e_tools () {
  local build="$1"
  e2e_build="$(cd "$build" && pwd)"
  e2e_driver="$e2e_build/tools/game_driver/game_driver"
  e2e_players_save="$e2e_build/tools/players_save/players_save"
  e2e_dataset_tool="$e2e_build/tools/dataset_tool/dataset_tool"
  local tool
  for tool in "$e2e_driver" "$e2e_players_save" "$e2e_dataset_tool"; do
    [ -x "$tool" ] || { echo "e2e: $tool is not built" >&2; return 1; }
  done
  [ -d "$e2e_build/run/Resources" ] || { echo "e2e: $e2e_build/run has no Resources" >&2; return 1; }
  if [ -z "${ZC_TIME_SCALE:-}" ] && [ -f "$e2e_build/test-time-scale" ]; then
    e2e_set_scale "$(cat "$e2e_build/test-time-scale")"
  fi
}

# e2e_count_and_tools SCRIPT COUNT BUILD: for the scripts called
# "SCRIPT [COUNT] [BUILD]": COUNT checked as a whole number (e2e_count), then
# BUILD's tools (e2e_tools). The caller passes its defaults in place of the
# arguments left out.
e2e_count_and_tools () {
  case "$2" in
    '' | *[!0-9]*) echo "usage: $1 [COUNT] [BUILD]" >&2; return 2 ;;
  esac
  e2e_count="$2"
  e2e_tools "$3"
}

# e2e_copy DEST EDITION: a copy of the build's run folder in DEST whose
# game.plist names EDITION (classic, chain or bowling), with a fresh, empty
# user folder beside it (DEST/home, the XDG_DATA_HOME of its runs).
e2e_copy () {
  local dest="$1" edition="$2"
  rm -rf "$dest"
  mkdir -p "$dest"
  cp -a "$e2e_build/run/." "$dest/"
  mkdir -p "$dest/home"
  local plist="$dest/Resources/game.plist"
  grep -q '<key>edition</key>' "$plist" || { echo "e2e: $plist names no edition" >&2; return 1; }
  # The string after the edition key, whatever it was.
  sed -i '/<key>edition<\/key>/{n;s|<string>[^<]*</string>|<string>'"$edition"'</string>|}' "$plist"
  grep -q "<string>$edition</string>" "$plist"
}

# e2e_saves COPY: the user folder of that copy's edition (where players.save
# and game.plist go), as the game's settings read it.
e2e_saves () {
  local copy="$1"
  (cd "$copy" && XDG_DATA_HOME="$copy/home" "$e2e_dataset_tool" settings . 2>/dev/null) |
    sed -n 's/^folder\tpath=//p' | sed 's|/$||'
}

# e2e_drive COPY SECONDS [DRIVER OPTIONS...] < SCRIPT: the game driver in
# COPY with its user folder, at most SECONDS of real time, stretched by
# e2e_seconds (then killed: status 124). Output as the driver prints it.
e2e_drive () {
  local copy="$1" seconds
  seconds="$(e2e_seconds "$2")"
  shift 2
  (cd "$copy" && XDG_DATA_HOME="$copy/home" timeout -k 5 "$seconds" "$e2e_driver" "$@" -)
}

# e2e_player_past_tutorial COPY: the first start makes the default player;
# its save comes back with the tutorial passed. Extra "sed" expressions, if
# given, edit the player's XML too (counters, pack progress).
e2e_player_past_tutorial () {
  local copy="$1"
  shift
  printf 'ready\nquit\n' | e2e_drive "$copy" 300 --skip-splashes >/dev/null || return 1
  local saves xml
  saves="$(e2e_saves "$copy")"
  xml="$copy/player.xml"
  "$e2e_players_save" dump "$saves" >"$xml" || return 1
  sed -i 's/passed_tutorial="false"/passed_tutorial="true"/' "$xml"
  local expression
  for expression in "$@"; do sed -i "$expression" "$xml"; done
  "$e2e_players_save" build "$xml" "$saves" >/dev/null
}

# e2e_reports LOG: the number of sanitizer reports (ASan, LSan, UBSan) in LOG.
e2e_reports () {
  grep -c -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$1" || true
}
