#!/usr/bin/env bash
# Started under a name that is a prefix of "graph" the program is in graph mode; under
# another name, or a path that ends in graph, it is not.
set -u
bin=$1; src=$2
# the sanitizer build's options reach the program (the runs below clear the environment)
sanitizer_env=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!v:-}" ] && sanitizer_env+=("$v=${!v}"); done
# sanitizer_report TEXT: true when the program's output holds a report of the sanitizer build
sanitizer_report() { grep -qE 'ERROR: [A-Za-z]+Sanitizer|: runtime error: ' <<< "$1"; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
for name in graph gr plexorum; do ln -s "$bin" "$tmp/bin/$name"; done
fail=0
check() {  # check EXPECTED COMMAND...
  local expected=$1; shift
  out=$(cd "$tmp" && echo 'param nb' | env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none "${sanitizer_env[@]}" HOME="$tmp" PATH="$tmp/bin:/usr/bin:/bin" PLEXORUM_HOME="$src/home" \
        "$@" -nographics 2>&1)
  got=$(grep -c "Entering graph mode" <<< "$out")
  if sanitizer_report "$out"; then echo "FAIL: $*: a sanitizer report:"; echo "$out"; fail=1
  elif [ "$got" != "$expected" ]; then echo "FAIL: $* printed the graph-mode line $got times"; fail=1; fi
}
check 1 graph
check 1 gr
check 0 plexorum
check 0 "$tmp/bin/graph"
check 1 plexorum -graphmode
[ $fail = 0 ] && echo "5 passed, 0 failed" || exit 1
