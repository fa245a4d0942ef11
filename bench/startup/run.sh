#!/usr/bin/env bash
# Ten starts of the whole game on a copy of the built Resources without
# splashes (offscreen, null sound, a scratch data home), and the medians of
# startup_bench's three figures beside their budgets.
# Usage: bench/startup/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
bench="$build/bench/startup/startup_bench"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build startup_bench)" >&2; exit 1; }
[ -d "$build/run/Resources" ] || { echo "no $build/run/Resources: build the data set first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/run/Resources" "$work/Resources"
# The splashes would hold the switch for seconds of fixed time.
sed -i '/<splashes/,/<\/splashes>/d' "$work/Resources/data/share/main/other/screen_loading.xml"
mkdir -p "$work/home"

runs=10
: > "$work/figures"
for _ in $(seq "$runs"); do
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_DATA_HOME="$work/home" "$bench" "$work" >> "$work/figures"
done

median () {
  awk -v key="$1" '$1 == key { print $2 }' "$work/figures" | sort -g |
    awk '{ v[NR] = $1 }
         END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf 'switch:                %8s ms  (budget 1000 ms)\n' "$(median switch_ms)"
printf 'longest loading frame: %8s ms  (budget 50 ms)\n' "$(median longest_loading_frame_ms)"
printf 'mean game frame:       %8s ms  (budget 2 ms)\n' "$(median mean_game_frame_ms)"
