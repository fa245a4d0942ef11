#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, makes their seeds, and runs each
# harness for FUZZ_SECONDS (default 10) seconds, one process each, and ends with
# one line a harness: its result and its executions a second. Exits non-zero
# when a harness finds a crash, a leak or a sanitizer report (its input is
# kept under build-fuzz/fuzz/artifacts/, named <harness>-crash-<sha1> and so
# on). For a long campaign: FUZZ_SECONDS=600 FUZZ_JOBS=9 fuzz/run.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-10}"
harnesses=(packed_file_fuzz zip_fuzz plist_binary_fuzz plist_xml_fuzz players_save_fuzz level_fuzz description_fuzz
  ogg_fuzz services_xml_fuzz)

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZC_FUZZ=ON -DSANITIZE=ON -DZC_BENCH=OFF -DBUILD_TESTING=OFF
cmake --build "$build" --target "${harnesses[@]}" fuzz_seeds plist_fuzz_seeds players_fuzz_seeds \
  level_fuzz_seeds description_fuzz_seeds ogg_fuzz_seeds services_fuzz_seeds

# Never a real sound card: the Ogg harness decodes on OpenAL-soft's silent device.
export ALSOFT_DRIVERS=null
# Leaks that system libraries keep (see the file) are not the harnesses' findings.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The harnesses write every input to a file: a memory file system keeps
# that from dominating the run.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

artifacts="$build/fuzz/artifacts"
results="$(mktemp -d)"
mkdir -p "$artifacts"
# FUZZ_JOBS harnesses run at once (default 1, each printing as it goes); with
# more, each one's output goes to build-fuzz/fuzz/logs/<harness>.log and only
# the summary is printed.
jobs="${FUZZ_JOBS:-1}"
logs="$build/fuzz/logs"
mkdir -p "$logs"
run_one () {
  local harness="$1" seeds="$2"
  local corpus log result rate
  corpus="$(mktemp -d)"
  log="$logs/$harness.log"
  cp "$seeds"/* "$corpus"/
  result=ok
  if ! "$build/fuzz/$harness" -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=2048 \
       -artifact_prefix="$artifacts/$harness-" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    echo "$harness failed; see $artifacts and $log" >&2
    result=FAILED
  fi
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  printf '%-20s %-7s %8s execs/s %10s runs\n' "$harness" "$result" "${rate:-?}" "${runs:-?}" >"$results/$harness"
  rm -rf "$corpus"
}
order=()
run () {
  local harness="$1"
  order+=("$harness")
  if [ "$jobs" -le 1 ]; then
    echo "== $harness for ${seconds}s"
    run_one "$@"
    cat "$logs/$harness.log"
  else
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "== $harness for ${seconds}s (log: $logs/$harness.log)"
    run_one "$@" &
  fi
}
run packed_file_fuzz "$build/fuzz/seeds/packed"
run zip_fuzz "$build/fuzz/seeds/zip"
run plist_binary_fuzz "$build/fuzz/seeds/plist_binary"
run plist_xml_fuzz "$build/fuzz/seeds/plist_xml"
run players_save_fuzz "$build/fuzz/seeds/players"
run level_fuzz "$build/fuzz/seeds/level"
run description_fuzz "$build/fuzz/seeds/description"
run ogg_fuzz "$build/fuzz/seeds/ogg"
run services_xml_fuzz "$build/fuzz/seeds/services"

wait
echo "== fuzzing summary (${seconds}s each)"
status=0
for harness in "${order[@]}"; do
  cat "$results/$harness"
  grep -q ' FAILED ' "$results/$harness" && status=1
done
rm -rf "$results"
exit $status
