#!/usr/bin/env bash
# `tempfile` makes fresh, empty, owner-only files in the scratch folder; `tempfile NAME`
# removes the program's temporary files whose names begin with NAME, and nothing else.
set -u
bin=$1; src=$2
# the sanitizer build's options reach the program (the runs below clear the environment)
sanitizer_env=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!v:-}" ] && sanitizer_env+=("$v=${!v}"); done
tmp=$(mktemp -d)
log=$(mktemp)  # everything the runs printed, checked for sanitizer reports at the end
made=""
trap 'rm -rf "$tmp" "$log"; [ -n "$made" ] && rm -f $made' EXIT
cd "$tmp"
run() { env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none "${sanitizer_env[@]}" PATH=/usr/bin:/bin HOME="$tmp" USER=tester LC_ALL=C HOSTNAME=testhost PLEXORUM_HOME="$src/home" \
          "$bin" -nographics 2>&1 | tee -a "$log"; }
passed=0; failed=0
check() { if eval "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi; }

made=$(printf 'tempfile\ntempfile\n' | run | grep -o '/tmp/PX[0-9]*testhost[0-9][0-9]')
first=${made%%$'\n'*}; second=${made##*$'\n'}
prefix=${first%00}
check "two names, numbered 00 and 01" '[ "$first" = "${prefix}00" ] && [ "$second" = "${prefix}01" ]'
check "the files exist, empty and owner-only" \
  '[ -f "$first" ] && [ ! -s "$first" ] && [ "$(stat -c %a "$first")" = 600 ] && [ -f "$second" ]'

echo keep > PXkeep
echo keep > notours
out=$(printf 'tempfile %s/PXkeep\ntempfile PXkeep\ntempfile /tmp/../tmp/notPX\ntempfile %s\n' "$tmp" "$tmp/not" | run)
check "names outside the scratch folder or without PX are refused" \
  '[ "$(grep -c "tempfile removes only temporary files" <<<"$out")" = 4 ]'
check "nothing outside was removed" '[ -f PXkeep ] && [ -f notours ]'

out=$(printf 'Debug = 101\ntempfile %s\n' "$prefix" | run)
check "with Debug above 100 nothing is removed" \
  'grep -q "Not removing temporary file .${prefix}." <<<"$out" && [ -f "$first" ] && [ -f "$second" ]'

out=$(printf 'tempfile %s\n' "$prefix" | run)
check "the prefix removes both files quietly" '[ ! -e "$first" ] && [ ! -e "$second" ] && ! grep -q "\*\*\*" <<<"$out"'

check "no sanitizer report" '! grep -qE "ERROR: [A-Za-z]+Sanitizer|: runtime error: " "$log" || { cat "$log"; false; }'
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
