#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer, address and undefined-behaviour sanitizers)
# and runs every harness of tests/fuzz for FUZZ_SECONDS (default 60) over its corpus
# tests/fuzz/corpus/<harness>/. New inputs go to a scratch folder, so the committed
# corpus changes only on purpose (merge them with -merge=1). A crash, sanitizer report,
# hang over 1 s (25 s for stored_lines) or leak fails the run; the input is left as $FUZZ_BUILD/<harness>-*.
#   FUZZ_SECONDS=30 scripts/run-fuzzers.sh [harness ...]
set -eu
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
# Absolute: a harness may change the working folder while an input runs (stored_lines
# runs each input in a folder of its own), and a crash input is written from there.
mkdir -p "$FUZZ_BUILD"
FUZZ_BUILD=$(cd "$FUZZ_BUILD" && pwd)
# Every harness: tests/fuzz/fuzz_<harness>.cpp (fuzz_support.cpp is their shared code).
HARNESSES=()
for f in tests/fuzz/fuzz_*.cpp; do
  h=${f#tests/fuzz/fuzz_}
  h=${h%.cpp}
  [ "$h" = support ] || HARNESSES+=("$h")
done
[ $# -gt 0 ] && HARNESSES=("$@")

if [ ! -f "$FUZZ_BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPLEXORUM_FUZZ=ON -DPLEXORUM_TESTS=OFF -DPLEXORUM_BENCH=OFF
fi
cmake --build "$FUZZ_BUILD" -j "$(nproc)"

# One harness: its own log; the status says whether it found something.
run_harness() {
  local h=$1 corpus=$PWD/tests/fuzz/corpus/$1 scratch=$FUZZ_BUILD/new-corpus/$1
  mkdir -p "$corpus" "$scratch"
  # a script file is command lines: it shares the interpreter's dictionary
  local words=$h
  [ "$h" = script_file ] && words=interpreter
  # a knot object file is a knot file: it shares the knot-file tags
  [ "$h" = knot_object ] && words=knot_file
  local dict=()
  [ -f "tests/fuzz/dict/$words.dict" ] && dict=("-dict=$PWD/tests/fuzz/dict/$words.dict")
  # -close_fd_mask=1: the program's own output is not needed; libFuzzer and the
  # sanitizers report on standard error.
  # a stored-line input runs three times and fires every keeper, and a secure `until'
  # may run to its stated limit of 10.22 s: a hang there is one past 25 s
  local timeout=1
  [ "$h" = stored_lines ] && timeout=25
  # each harness runs in a folder of its own: an input may write files (`echo > x')
  # and they must not land in the source tree
  local work=$FUZZ_BUILD/work/$h
  mkdir -p "$work"
  cd "$work"
  "$FUZZ_BUILD/tests/fuzz/fuzz_$h" "${dict[@]}" -timeout=$timeout -rss_limit_mb=4096 -max_total_time="$FUZZ_SECONDS" \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$FUZZ_BUILD/$h-" "$scratch" "$corpus" \
    >"$FUZZ_BUILD/fuzz-$h.log" 2>&1
}

# The harnesses run side by side, FUZZ_PARALLEL at a time (default: one for every two
# cores, so that a busy machine does not turn a slow input into a false hang).
default_parallel=$(( $(nproc) / 2 ))
[ "$default_parallel" -ge 1 ] || default_parallel=1
FUZZ_PARALLEL=${FUZZ_PARALLEL:-$default_parallel}
echo "=== fuzzing ${#HARNESSES[@]} harnesses for $FUZZ_SECONDS s each, $FUZZ_PARALLEL at a time"
declare -A pids=()
failed=()
wait_for() {
  local h=$1
  wait "${pids[$h]}" || failed+=("$h")
  echo "--- fuzz_$h"
  grep -a -E "^#[0-9]+[[:space:]]+(DONE|INITED)|ERROR|runtime error|SUMMARY|fuzz harness|Test unit written|stat::" \
    "$FUZZ_BUILD/fuzz-$h.log" | head -n 20
}
running=()
for h in "${HARNESSES[@]}"; do
  if [ ${#running[@]} -ge "$FUZZ_PARALLEL" ]; then
    wait_for "${running[0]}"
    running=("${running[@]:1}")
  fi
  run_harness "$h" &
  pids[$h]=$!
  running+=("$h")
done
for h in "${running[@]}"; do wait_for "$h"; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs: $FUZZ_BUILD/<harness>-*)"
  exit 1
fi
echo "every harness ran $FUZZ_SECONDS s without a finding"
