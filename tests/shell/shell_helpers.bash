# Shared by the shell tests that run plexorum themselves (source it first): the program
# and the source tree from the test's arguments (BIN SRC), a fresh working folder and a
# log file, both removed at the end, the clean environment of the runs, and the tally of
# checks.
bin=$1; src=$2
tmp=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$tmp" "$log"' EXIT
cd "$tmp" || exit 1
# The sanitizer settings of the test's own environment, kept through `env -i`.
sanitizer_env=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!v:-}" ] && sanitizer_env+=("$v=${!v}"); done
# clean_env COMMAND...: COMMAND in the clean environment of the runs: speech and MIDI
# quiet, the home folder $home (the tree's own when unset).
clean_env() {
  env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none "${sanitizer_env[@]}" PATH=/usr/bin:/bin HOME="$tmp" USER=tester \
    LC_ALL=C HOSTNAME=testhost PLEXORUM_HOME="${home:-$src/home}" "$@"
}
# run_logged: plexorum reading standard input, its output shown and kept in $log.
run_logged() { clean_env "$bin" -nographics 2>&1 | tee -a "$log"; }
# check_no_sanitizer_report: no run kept in $log met a sanitizer report.
check_no_sanitizer_report() {
  check "no sanitizer report" '! grep -qE "ERROR: [A-Za-z]+Sanitizer|: runtime error: " "$log" || { cat "$log"; false; }'
}
passed=0; failed=0
# check NAME CONDITION: counts the condition (a shell expression); a failure shows $out.
check() { if eval "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; echo "${out:-}"; fi; }
# The tally, and the test's status.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
}
