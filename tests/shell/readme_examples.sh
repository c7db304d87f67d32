#!/usr/bin/env bash
# The README's first example and first session, read from the README itself and run as a
# newcomer runs them: from the top of a checkout whose build/ is this build, with
# PLEXORUM_HOME unset, so the program must find the home of its build tree. The output is
# compared with what a user must see. A program that finds no home fails with status 1.
set -u
bin=$(realpath "$1"); src=$(realpath "$2")
sanitizer_env=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!v:-}" ] && sanitizer_env+=("$v=${!v}"); done
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/top" "$tmp/home"
ln -s "$(dirname "$bin")" "$tmp/top/build"
pass=0 fail=0
# block NAME: the fenced block after the README's marker line "... readme_examples.sh: NAME"
block() {
  awk -v name="$1" '
    $0 ~ "readme_examples.sh: " name " -->" { marked = 1; next }
    marked && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$src/README.md"
}
run() {  # run SHELL-TEXT: in the checkout's top with a clean environment
  (cd "$tmp/top" && env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none "${sanitizer_env[@]}" HOME="$tmp/home" PATH=/usr/bin:/bin LC_ALL=C USER=tester \
     bash -c "$1" 2>&1)
}
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then pass=$((pass + 1)); else
    echo "FAIL: $1"; diff -u <(echo "$2") <(echo "$3"); fail=$((fail + 1)); fi
}

example=$(block example)
[ "$(wc -l <<< "$example")" = 1 ] && [[ $example == *"build/plexorum -nographics"* ]] ||
  { echo "FAIL: the README's example block is not one line running build/plexorum: $example"; exit 1; }
check "the README's example" "Plexorum> nbeads = 0
nbeads = 50
Plexorum> 

Exiting Plexorum" "$(run "$example")"

session=$(block first-session)
[ "$(wc -l <<< "$session")" = 5 ] || { echo "FAIL: the first session is not five lines: $session"; exit 1; }
printf '%s\n' "$session" > "$tmp/session.pxs"
check "the README's first session" "Plexorum>    2: knot loaded from \`3.1'
Plexorum> Plexorum> 3
writhe is -3
3
Plexorum> knot saved to \`trefoil.k'
Plexorum> finding scale factors -- done  writing raw data -- done  sorting -- done.
writing PostScript - Done.
PostScript written to file \`trefoil.eps'.
Plexorum> 

Exiting Plexorum" "$(run "build/plexorum -nographics < ../session.pxs")"
check "the session's files" "trefoil.eps
trefoil.k" "$(ls "$tmp/top" | grep -v '^build$')"
check "the help of one command" "1" "$(run "echo 'ago ?' | build/plexorum -nographics" | grep -c '^ago')"
check "the command list" "1" "$(run "echo 'cdinfo all' | build/plexorum -nographics" | grep -c '^exit ')"

# a copy of the program outside any build tree finds no home, also where PLEXORUM_HOME
# names a folder with only another build's versions file: the message, status 1, and the
# script never runs
cp "$bin" "$tmp/plexorum"
for home in "" "$src/tests/fixtures/homes/other_build"; do
  out=$(cd "$tmp" && echo 'print nohome' | env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none "${sanitizer_env[@]}" HOME="$tmp/home" PATH=/usr/bin:/bin \
        ${home:+PLEXORUM_HOME="$home"} ./plexorum -nographics 2>&1); status=$?
  check "no home ($home): the status" 1 "$status"
  check "no home ($home): the message" "1 0" \
    "$(grep -c "Can't find Plexorum home" <<< "$out") $(grep -c nohome <<< "$out")"
done

echo "$pass passed, $fail failed"
[ $fail = 0 ]
