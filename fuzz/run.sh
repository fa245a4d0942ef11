#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in FUZZ_BUILD_DIR (default build-fuzz), makes
# their seeds, and runs the harnesses named on the command line (default all)
# for FUZZ_SECONDS (default 10) seconds each, up to FUZZ_JOBS (default the
# processor count) at once. Each harness keeps its corpus in
# FUZZ_BUILD_DIR/fuzz/corpus/<harness>, so that a run goes on from where the
# last one stopped; the seeds are read beside it every time. Ends with one
# line a harness (its result, executions a second and executions) and a
# total line. Exits non-zero when a harness finds a crash, a leak, a
# sanitizer report, an input that times out or one that runs out of memory
# (its input is kept under FUZZ_BUILD_DIR/fuzz/artifacts/, named
# <harness>-crash-<sha1> and so on).
# The campaign: FUZZ_SECONDS=600 fuzz/run.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Absolute: harnesses change into folders of their own before they read
# their corpus.
build="$(realpath -m "${FUZZ_BUILD_DIR:-$root/build-fuzz}")"
seconds="${FUZZ_SECONDS:-10}"
jobs="${FUZZ_JOBS:-$(nproc)}"

# Each harness and the folder of its seeds under build/fuzz/seeds.
declare -A seed_dirs=(
  [packed_file_fuzz]=packed [zip_fuzz]=zip [plist_binary_fuzz]=plist_binary [plist_xml_fuzz]=plist_xml
  [players_save_fuzz]=players [level_fuzz]=level [description_fuzz]=description [ogg_fuzz]=ogg
  [services_xml_fuzz]=services [settings_fuzz]=settings [gui_fuzz]=gui [strings_fuzz]=strings)
all=(packed_file_fuzz zip_fuzz plist_binary_fuzz plist_xml_fuzz players_save_fuzz level_fuzz description_fuzz
  ogg_fuzz services_xml_fuzz settings_fuzz gui_fuzz strings_fuzz)
if [ $# -gt 0 ]; then harnesses=("$@"); else harnesses=("${all[@]}"); fi
for harness in "${harnesses[@]}"; do
  if [ -z "${seed_dirs[$harness]:-}" ]; then
    echo "fuzz/run.sh: no harness \"$harness\" (known: ${all[*]})" >&2
    exit 2
  fi
done

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZC_FUZZ=ON -DSANITIZE=ON -DZC_BENCH=OFF -DBUILD_TESTING=OFF
seed_targets=()
for harness in "${harnesses[@]}"; do seed_targets+=("${harness}_seeds"); done
cmake --build "$build" --target "${harnesses[@]}" "${seed_targets[@]}"

# Never a real sound card: the sound harnesses play on OpenAL-soft's silent device.
export ALSOFT_DRIVERS=null
# Leaks that system libraries keep (see the file) are not the harnesses' findings.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The harnesses write inputs to files: a memory file system keeps that from
# dominating the run.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

artifacts="$build/fuzz/artifacts"
logs="$build/fuzz/logs"
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
mkdir -p "$artifacts" "$logs"

run_one () {
  local harness="$1"
  local corpus="$build/fuzz/corpus/$harness" seeds="$build/fuzz/seeds/${seed_dirs[$harness]}"
  local log="$logs/$harness.log" result=ok rate runs
  mkdir -p "$corpus"
  # New inputs go to the first folder, the corpus; the seeds stay as made.
  # A harness that outlives its time by far is stopped and counts as hung.
  if ! timeout -k 10 $((seconds + 120)) "$build/fuzz/$harness" -max_total_time="$seconds" -timeout=10 \
       -max_len=65536 -rss_limit_mb=2048 -artifact_prefix="$artifacts/$harness-" -print_final_stats=1 \
       "$corpus" "$seeds" >"$log" 2>&1; then
    echo "$harness failed; see $artifacts and $log" >&2
    result=FAILED
  fi
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  printf '%-20s %-7s %8s execs/s %10s execs\n' "$harness" "$result" "${rate:-0}" "${runs:-0}" >"$results/$harness"
}

for harness in "${harnesses[@]}"; do
  if [ "$jobs" -le 1 ]; then
    echo "== $harness for ${seconds}s"
    run_one "$harness"
    cat "$logs/$harness.log"
  else
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "== $harness for ${seconds}s (log: $logs/$harness.log)"
    run_one "$harness" &
  fi
done
wait

echo "== fuzzing summary (${seconds}s each)"
failed=0
total=0
for harness in "${harnesses[@]}"; do
  cat "$results/$harness"
  read -r _ result _ _ runs _ <"$results/$harness"
  [ "$result" = ok ] || failed=$((failed + 1))
  total=$((total + runs))
done
echo "fuzz: ${#harnesses[@]} harnesses, $total execs, $failed failed"
[ "$failed" -eq 0 ]
