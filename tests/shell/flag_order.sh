#!/usr/bin/env bash
# The flags of the command line apply in the order of the flag table, whatever the order
# of the words: -dographics comes after -nographics in the table, so any mix of the two
# leaves graphics on. A word selects every flag it abbreviates ("-d" selects -dographics,
# -duc and -debug). Without a display the program with graphics stops at the start of
# the windows, after its -debug line has told which way it runs.
set -u
bin=$1; src=$2
# the sanitizer build's options reach the program (the runs below clear the environment)
sanitizer_env=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!v:-}" ] && sanitizer_env+=("$v=${!v}"); done
# sanitizer_report TEXT: true when the program's output holds a report of the sanitizer build
sanitizer_report() { grep -qE 'ERROR: [A-Za-z]+Sanitizer|: runtime error: ' <<< "$1"; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
passed=0 failed=0
check() {  # check EXPECTED WORD...: EXPECTED is "with" or "without"
  local expected=$1; shift
  out=$(cd "$tmp" && env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none "${sanitizer_env[@]}" HOME="$tmp" PATH=/usr/bin:/bin PLEXORUM_HOME="$src/home" LC_ALL=C \
        "$bin" "$@" < /dev/null 2>&1)
  got=$(grep -o '^Running with\(out\)\? graphics' <<< "$out" | head -1)
  if sanitizer_report "$out"; then
    echo "FAIL: $*: a sanitizer report:"; echo "$out"
    failed=$((failed + 1))
  elif [ "$got" = "Running $expected graphics" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $*: '$got', expected graphics $expected"
    failed=$((failed + 1))
  fi
}
check without -nographics -debug
check with -dographics -debug
check with -dographics -nographics -debug
check with -nographics -dographics -debug
check with -debug -nographics -dographics
check with -nog -dog -debug
check with -dog -nog -debug
check with -d -nographics
check with -nographics -d
# values are taken in word order: the word after -start is its line, not a flag
check without -nographics -debug -start -dographics
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
