#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer, address and undefined-behaviour sanitizers)
# and runs every harness of tests/fuzz for FUZZ_SECONDS (default 60) over its corpus
# tests/fuzz/corpus/<harness>/. New inputs go to a scratch folder, so the committed
# corpus changes only on purpose (merge them with -merge=1). A crash, sanitizer report,
# hang over 1 s or leak fails the run; the input is left as $FUZZ_BUILD/<harness>-*.
#   FUZZ_SECONDS=30 scripts/run-fuzzers.sh [harness ...]
set -eu
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
FUZZ_JOBS=${FUZZ_JOBS:-3}
HARNESSES=(knot_file interpreter colour_spec time_spec word_value script_file dna_sequence catalogue_lists sequence)
[ $# -gt 0 ] && HARNESSES=("$@")

if [ ! -f "$FUZZ_BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPLEXORUM_FUZZ=ON -DPLEXORUM_TESTS=OFF -DPLEXORUM_BENCH=OFF
fi
cmake --build "$FUZZ_BUILD" -j "$FUZZ_JOBS"

failed=()
for h in "${HARNESSES[@]}"; do
  corpus=tests/fuzz/corpus/$h
  scratch=$FUZZ_BUILD/new-corpus/$h
  mkdir -p "$corpus" "$scratch"
  # a script file is command lines: it shares the interpreter's dictionary
  words=$h
  [ "$h" = script_file ] && words=interpreter
  dict=()
  [ -f "tests/fuzz/dict/$words.dict" ] && dict=("-dict=tests/fuzz/dict/$words.dict")
  echo "=== fuzz_$h: $FUZZ_SECONDS s"
  log=$FUZZ_BUILD/fuzz-$h.log
  # -close_fd_mask=1: the program's own output is not needed; libFuzzer and the
  # sanitizers report on standard error.
  status=0
  "$FUZZ_BUILD/tests/fuzz/fuzz_$h" "${dict[@]}" -timeout=1 -rss_limit_mb=4096 -max_total_time="$FUZZ_SECONDS" \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$FUZZ_BUILD/$h-" "$scratch" "$corpus" \
    >"$log" 2>&1 || status=$?
  grep -a -E "^#[0-9]+[[:space:]]+(DONE|INITED)|ERROR|runtime error|SUMMARY|fuzz harness|Test unit written" "$log" | head -n 20
  [ "$status" = 0 ] || failed+=("$h")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs: $FUZZ_BUILD/<harness>-*)"
  exit 1
fi
echo "every harness ran $FUZZ_SECONDS s without a finding"
