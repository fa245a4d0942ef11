#!/usr/bin/env bash
# Puts the file layer's zip pass beside the standard unzip tool on the same
# archive (1,000 entries of 1 KiB, deflated, every other one encrypted), and
# the packed-file load beside its from-memory floor.
# Usage: bench/zip_peer.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bench="$build/bench/file_system_bench/file_system_bench"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build file_system_bench)" >&2; exit 1; }
command -v unzip >/dev/null || { echo "unzip is not installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bench" --make-archive "$work/archive"

# The peer: the fastest of a few runs, in milliseconds.
runs=10
best=""
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  unzip -p -P bench-password "$work/archive" > /dev/null
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
peer_ms=$(awk -v us="$best" 'BEGIN { printf "%.3f", us / 1000 }')

csv="$("$bench" --archive "$work/archive" --benchmark_format=csv 2>/dev/null)"
figure () { printf '%s\n' "$csv" | awk -F, -v name="\"$1\"" '$1 == name { printf "%.3f", $3 }'; }
ours_ms=$(figure ZipPass)
packed_ms=$(figure PackedLoad)
floor_ms=$(figure PackedFromMemory)

ratio () { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf 'zip pass:    loadResource %8s ms   unzip -p %8s ms   ratio %s (target <= 3)\n' \
  "$ours_ms" "$peer_ms" "$(ratio "$ours_ms" "$peer_ms")"
printf 'packed file: loadResource %8s ms   memory   %8s ms   ratio %s (target <= 1.5)\n' \
  "$packed_ms" "$floor_ms" "$(ratio "$packed_ms" "$floor_ms")"
