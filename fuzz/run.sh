#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, makes their seeds, and runs each
# harness for FUZZ_SECONDS (default 15) seconds. Exits non-zero when a harness
# finds a crash, a leak or a sanitizer report (its input is kept under
# build-fuzz/fuzz/artifacts/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-15}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZC_FUZZ=ON -DSANITIZE=ON -DZC_BENCH=OFF -DBUILD_TESTING=OFF
cmake --build "$build" --target packed_file_fuzz zip_fuzz fuzz_seeds \
  plist_binary_fuzz plist_xml_fuzz plist_fuzz_seeds players_save_fuzz players_fuzz_seeds

# The harnesses write every input to a file: a memory file system keeps
# that from dominating the run.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
status=0
run () {
  local harness="$1" seeds="$2"
  local corpus
  corpus="$(mktemp -d)"
  cp "$seeds"/* "$corpus"/
  echo "== $harness for ${seconds}s"
  if ! "$build/fuzz/$harness" -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=2048 \
       -artifact_prefix="$artifacts/$harness-" -print_final_stats=1 "$corpus"; then
    echo "$harness failed; see $artifacts" >&2
    status=1
  fi
  rm -rf "$corpus"
}
run packed_file_fuzz "$build/fuzz/seeds/packed"
run zip_fuzz "$build/fuzz/seeds/zip"
run plist_binary_fuzz "$build/fuzz/seeds/plist_binary"
run plist_xml_fuzz "$build/fuzz/seeds/plist_xml"
run players_save_fuzz "$build/fuzz/seeds/players"
exit $status
