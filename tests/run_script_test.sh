#!/usr/bin/env bash
# Runs one end-to-end script: feeds TOPIC.pxs to plexorum on standard input in a fresh
# folder and compares what a user sees with TOPIC.out. Plexorum runs with -echo, so each
# input line stands in TOPIC.out above what it printed.
#
# Optional files beside the script:
#   TOPIC.args    options for plexorum (default: -nographics); -echo is added after them
#   TOPIC.noecho  present: no -echo is added (the file says why, e.g. the output lists the
#                 program's own arguments)
#   TOPIC.env     extra environment lines NAME=VALUE (@TMP@, @FIXTURES@, @SRC@, @BUILD@ expanded)
#   TOPIC.setup   bash commands run in the fresh folder before plexorum starts (SRC, FIXTURES
#                 and BUILD name the source tree, tests/fixtures and the build tree)
#   TOPIC.files   names of files the script writes; their contents are appended
#   TOPIC.filter  sed script that masks what varies (times, process ids, host names)
# Placeholders keep machine paths out of the expected output: @TMP@ (the fresh folder),
# @HOME@ (the installation folder), @FIXTURES@ (tests/fixtures), @BUILD@ (the build tree
# of the program under test).
# PLEXORUM_UPDATE_EXPECTED=1 writes the actual output into TOPIC.out instead.
set -u
bin=$1; script=$2; src=$3
# the build tree: the folder of the program (build/plexorum)
build=$(cd "$(dirname "$bin")" && pwd -P)
base=${script%.pxs}
fixtures=$src/tests/fixtures
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pxtest.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

expand() { sed -e "s|@TMP@|$tmp|g" -e "s|@FIXTURES@|$fixtures|g" -e "s|@SRC@|$src|g" -e "s|@BUILD@|$build|g"; }

args=(-nographics)
if [ -f "$base.args" ]; then
  read -r -a args < <(expand < "$base.args")
fi
if [ ! -f "$base.noecho" ] && [[ " ${args[*]} " != *" -echo "* ]]; then
  args+=(-echo)
fi
envs=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$tmp" USER=tester LC_ALL=C
      PLEXORUM_HOME="$src/home" HOSTNAME=testhost)
# the sanitizer build's options reach the program
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!v:-}" ] && envs+=("$v=${!v}"); done
# nothing speaks or sounds notes unless the script's .env says otherwise
envs+=(PLEXORUM_SPEECH="${PLEXORUM_SPEECH:-none}" PLEXORUM_MIDI="${PLEXORUM_MIDI:-none}")
envs+=(ALSOFT_CONF="${ALSOFT_CONF:-$fixtures/sound/alsoft-null.conf}")
if [ -f "$base.env" ]; then
  while IFS= read -r line; do [ -n "$line" ] && envs+=("$line"); done < <(expand < "$base.env")
fi
if [ -f "$base.setup" ]; then
  (cd "$tmp" && SRC="$src" FIXTURES="$fixtures" BUILD="$build" bash "$base.setup") || { echo "setup failed"; exit 1; }
fi

actual=$tmp/.actual
(cd "$tmp" && env -i "${envs[@]}" "$bin" "${args[@]}" < "$script" > "$actual.raw" 2>&1)
status=$?
{
  cat "$actual.raw"
  echo "--- exit $status"
  if [ -f "$base.files" ]; then
    while IFS= read -r f; do
      [ -z "$f" ] && continue
      if [ -f "$tmp/$f" ]; then echo "--- file $f"; cat "$tmp/$f"; else echo "--- missing $f"; fi
    done < "$base.files"
  fi
} | sed -e "s|$tmp|@TMP@|g" -e "s|$build/|@BUILD@/|g" -e "s|$src/home|@HOME@|g" -e "s|$fixtures|@FIXTURES@|g" > "$actual"
if [ -f "$base.filter" ]; then
  sed -i -f "$base.filter" "$actual"
fi

if [ "${PLEXORUM_UPDATE_EXPECTED:-0}" = 1 ]; then
  cp "$actual" "$base.out"
  echo "updated $base.out"
  exit 0
fi
if [ ! -f "$base.out" ]; then
  echo "no expected output $base.out; actual output:"; cat "$actual"; exit 1
fi
if diff -u "$base.out" "$actual" > "$tmp/.diff"; then
  exit 0
fi
cat "$tmp/.diff"
# kept in PLEXORUM_KEEP_DIR under the script's name, else under a fresh name of its own
if [ -n "${PLEXORUM_KEEP_DIR:-}" ]; then
  keep=$PLEXORUM_KEEP_DIR/$(basename "$base").actual
else
  keep=$(mktemp "${TMPDIR:-/tmp}/$(basename "$base").XXXXXX.actual")
fi
cp "$actual" "$keep" && echo "actual output kept in $keep"
exit 1
