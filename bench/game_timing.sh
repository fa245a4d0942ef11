#!/usr/bin/env bash
# The whole game's timing figures beside their budgets, measured with the game
# driver on the offscreen video driver and the null sound device: start-up to
# an interactive title and the loading screen's longest gap (real clock), the
# game frame and its draw calls on the full board, the longest frame of a few
# levels played by autoplay, game time against real time, and the peak
# resident set of a play run. Not a pass/fail test: it prints, it does not
# judge the exit status on a missed figure.
# Usage: bench/game_timing.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
# shellcheck source=../tests/e2e/common.sh
. "$root/tests/e2e/common.sh"
e2e_tools "$build"
command -v stdbuf >/dev/null || { echo "stdbuf (coreutils) is needed to time the driver's lines" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The full board: 148 cards in three layers (12 x 5, then two 11 x 4 layers
# offset by half a card), 24 in the stock, 3 reserve piles. A card lies over
# another when their 80 x 112 rectangles overlap and its layer is higher.
full_board () {
  awk 'BEGIN {
    n = 0
    for (j = 0; j < 5; ++j) for (i = 0; i < 12; ++i) { ++n; x[n] = 72 + 80 * i; y[n] = 80 + 112 * j; z[n] = 0 }
    for (k = 1; k <= 2; ++k)
      for (j = 0; j < 4; ++j) for (i = 0; i < 11; ++i) { ++n; x[n] = 112 + 80 * i; y[n] = 136 + 112 * j; z[n] = k }
    print "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    print "<level levelNumber=\"1\" numberOfBonusCards=\"3\" numberOfCardsInStockPile=\"24\" numberOfReservePiles=\"3\">"
    for (a = 1; a <= n; ++a) {
      # Ten special cards along the middle row of the bottom layer.
      special = (z[a] == 0 && y[a] == 304 && x[a] >= 152 && x[a] <= 872) ? "true" : "false"
      printf "  <card id=\"%d\" zLayer=\"%d\" x=\"%d\" y=\"%d\" angle=\"0\" assignedValue=\"-1\" isSpecial=\"%s\">\n", a, z[a], x[a], y[a], special
      for (b = 1; b <= n; ++b) {
        dx = x[a] - x[b]; dy = y[a] - y[b]
        if (a == b || z[a] == z[b] || dx >= 80 || dx <= -80 || dy >= 112 || dy <= -112) continue
        printf "    <%s>%d</%s>\n", (z[a] > z[b] ? "under" : "over"), b, (z[a] > z[b] ? "under" : "over")
      }
      print "  </card>"
    }
    print "</level>"
  }'
}

# drive COPY SECONDS [DRIVER OPTIONS...] < SCRIPT: as e2e_drive, with the
# driver's output line-buffered and each line prefixed by the real time (s).
drive () {
  local copy="$1" seconds="$2"
  shift 2
  (cd "$copy" && XDG_DATA_HOME="$copy/home" timeout -k 5 "$seconds" stdbuf -oL "$e2e_driver" "$@" -) |
    while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}

median () {
  sort -g | awk '{ v[NR] = $1 }
    END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# field LOG VERB KEY: KEY=VALUE's value on the last line whose word is VERB.
field () {
  awk -v verb="$2" -v key="$3" '$2 == verb { for (i = 3; i <= NF; ++i) if (index($i, key "=") == 1) v = substr($i, length(key) + 2) }
    END { print (v == "" ? "-" : v) }' "$1"
}

# report NAME VALUE UNIT BUDGET-TEXT CHECK: CHECK is an awk condition on v.
report () {
  local verdict
  verdict="$(awk -v v="$2" "BEGIN { if (v == \"-\") print \"not measured\"; else if ($5) print \"ok\"; else print \"MISSED\" }")"
  printf '%-34s %10s %-3s  (budget %s)  %s\n' "$1" "$2" "$3" "$4" "$verdict"
}

classic="$work/classic"
e2e_copy "$classic" classic

# Start-up: five starts of a new user on the real clock, spawn to the title at
# rest; `ready` gives the loading screen's longest gap (its third number).
: > "$work/startup"
: > "$work/gap"
for _ in 1 2 3 4 5; do
  rm -rf "$classic/home" && mkdir -p "$classic/home"
  start="$EPOCHREALTIME"
  printf 'ready\nuntil-open title\nexit-now\n' | drive "$classic" 60 --real-time --skip-splashes > "$work/run.log" || true
  awk -v t0="$start" '$2 == "opened" && $3 == "title" { printf "%.1f\n", ($1 - t0) * 1000; exit }' "$work/run.log" >> "$work/startup"
  awk '$2 == "ready" && NF >= 5 { print $5 }' "$work/run.log" >> "$work/gap"
done

# A player past the tutorial for the rest.
e2e_player_past_tutorial "$classic"

# Game time against real time: 600 frames of the first level on the real clock.
printf 'ready\nstart 0 pack_01\nidle\nlevel\nframes 600\nlevel\nexit-now\n' |
  drive "$classic" 60 --real-time --skip-splashes > "$work/real.log" || true
real_s="$(awk '$2 == "level" { t[++n] = $1 } END { if (n >= 2) printf "%.3f", t[n] - t[n - 1]; else print "-" }' "$work/real.log")"

# The full board in place of Pack01's first level, its player with three
# reserve slots.
board="$work/board"
e2e_copy "$board" classic
full_board > "$board/Resources/Pack01/level_01.xml"
e2e_player_past_tutorial "$board" \
  '/<key>player_slots_amount<\/key>/{n;s|<integer>[0-9]*<|<integer>3<|}'
printf 'ready\nstart 0 pack_01\nperf 600\ncards\nexit-now\n' | drive "$board" 120 --skip-splashes > "$work/perf.log" || true
board_cards="$(awk '$2 == "card" && $9 != "stock" { n++ } END { print n + 0 }' "$work/perf.log")"


# Autoplay: the longest frame of six levels, saves included, and the peak
# resident set of the run (GNU time when present, else the kernel's mark read
# while the driver waits for its last line).
rss_kb="-"
if [ -x /usr/bin/time ]; then
  printf 'ready\nautoplay 6\nexit-now\n' |
    (cd "$classic" && XDG_DATA_HOME="$classic/home" /usr/bin/time -f 'rss_kb %M' -o "$work/rss" \
       timeout -k 5 300 stdbuf -oL "$e2e_driver" --skip-splashes -) > "$work/play.log" || true
  rss_kb="$(awk '$1 == "rss_kb" { print $2 }' "$work/rss")"
fi
max_us="$(awk '$1 == "played" { for (i = 2; i <= NF; ++i) if ($i ~ /^max_us=/) { v = substr($i, 8) + 0; if (v > m) m = v } n++ }
  END { print (n ? m : "-") }' "$work/play.log")"
levels="$(grep -c '^played ' "$work/play.log" || true)"

us_to_ms () { awk -v us="$1" 'BEGIN { if (us == "-") print "-"; else printf "%.3f", us / 1000 }'; }
echo "game timing on $(nproc) cores, offscreen video, null sound"
report "start-up to the title (median 5)" "$(median < "$work/startup")" ms "<= 1500 ms" "v <= 1500"
report "loading screen's longest gap" "$(median < "$work/gap")" ms "<= 50 ms" "v <= 50"
report "full-board frame, median" "$(us_to_ms "$(field "$work/perf.log" perf median_us)")" ms "<= 2.0 ms" "v <= 2.0"
report "full-board frame, p99" "$(us_to_ms "$(field "$work/perf.log" perf p99_us)")" ms "<= 4.0 ms" "v <= 4.0"
report "full-board draw calls a frame" "$(field "$work/perf.log" perf draws)" "" "aim <= 24" "v <= 24"
report "longest frame of autoplay ($levels levels)" "$(us_to_ms "$max_us")" ms "<= 16.7 ms" "v <= 16.7"
report "600 real-clock frames" "$real_s" s "10 s +- 3 %" "v >= 9.7 && v <= 10.3"
report "peak resident set of the play run" "$(awk -v kb="$rss_kb" 'BEGIN { if (kb == "-") print "-"; else printf "%.1f", kb / 1024 }')" MB "<= 150 MB" "v <= 150"
echo "(the full board dealt $board_cards cards)"
