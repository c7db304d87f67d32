# Shared pieces of the window tests; sourced by tests/gui/*.sh, which run under their
# own virtual X server (run_under_xvfb.sh). Every wait is a bounded loop, and a program
# that does not end in time is killed and counted as a failure.

bin=$1; src=$2
# the tests' Python helpers (ppm.py) import from this folder
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pxgui.XXXXXX")
pid=""
xev_pid=""
# the sanitizer build's options reach the program (the runs below clear the environment)
sanitizer_env=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!v:-}" ] && sanitizer_env+=("$v=${!v}"); done
# There the OpenGL driver is loaded with the program, after the sanitizer's runtime (which
# must come first), so that it stays loaded until the leak check at exit: the driver
# unloads itself when the display closes, and the leaks of an unloaded library carry no
# library name to suppress them by (tests/sanitizer/lsan.supp).
if [ -n "${ASAN_OPTIONS:-}" ]; then
  asan_runtime=$(ldd "$bin" 2>/dev/null | awk '/libasan/ {print $3}')
  gl_driver=$(ls /usr/lib/"$(gcc -print-multiarch 2>/dev/null)"/dri/swrast_dri.so /usr/lib*/dri/swrast_dri.so 2>/dev/null | head -1)
  [ -n "$asan_runtime" ] && [ -n "$gl_driver" ] && sanitizer_env+=("LD_PRELOAD=$asan_runtime $gl_driver")
fi
failures=0
passes=0

cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }

# In the sanitizer build a report (on standard error, which goes to the output file) fails
# the test, whatever the test checks. A program's output file is checked once it has
# ended, or before the next run overwrites it.
last_output=""
check_sanitizer_report() {
  if [ -n "$last_output" ] && [ -f "$last_output" ] &&
     grep -qE 'ERROR: [A-Za-z]+Sanitizer|: runtime error: ' "$last_output"; then
    fail "a sanitizer report in the program's output:"
    cat "$last_output"
  fi
  last_output=""
}

# Ends the test with the usual summary line.
finish() {
  check_sanitizer_report
  echo "$passes passed, $failures failed"
  [ "$failures" = 0 ]
  exit
}

# start_plexorum OUTPUT ARG...: starts the program in the test folder, in the background,
# without the command window (-nomonitor), so that printed text stays on standard output,
# which goes to OUTPUT.
start_plexorum() {
  local output=$1; shift
  start_plexorum_with_command_window "$output" -nomonitor "$@"
}

# start_plexorum_with_command_window OUTPUT ARG...: the same with the command window,
# which then takes the printed text (OUTPUT gets only what comes before it opens).
start_plexorum_with_command_window() {
  local output=$1; shift
  start_plexorum_reading /dev/null "$output" "$@"
}

# start_plexorum_reading INPUT OUTPUT ARG...: starts the program in the test folder, in the
# background, in a clean environment, its standard input read from INPUT (a file or a
# fifo) and its output in OUTPUT.
start_plexorum_reading() {
  local input=$1 output=$2; shift 2
  check_sanitizer_report
  last_output=$output
  (cd "$tmp" && exec env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$tmp" USER=tester LC_ALL=C \
      HOSTNAME=testhost PLEXORUM_HOME="$src/home" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" \
      PLEXORUM_SPEECH="${PLEXORUM_SPEECH:-none}" PLEXORUM_MIDI="${PLEXORUM_MIDI:-none}" \
      ALSOFT_CONF="${ALSOFT_CONF:-$src/tests/fixtures/sound/alsoft-null.conf}" \
      "${sanitizer_env[@]}" "$bin" "$@" < "$input" > "$output" 2>&1) &
  pid=$!
}

# run_stdin_script: runs the program on $tmp/in.pxs as its standard input (-stdin, without
# the command window and the panel), its output in $tmp/stdin.txt, for up to 60 seconds;
# passes when it ends with status 0.
run_stdin_script() {
  start_plexorum_reading "$tmp/in.pxs" "$tmp/stdin.txt" -stdin -nomonitor -nopanel
  wait_for_exit 60
  [ "$status" = 0 ] && pass || fail "the run from standard input ended with status $status"
}

# wait_for_exit SECONDS: waits for the program; sets status. A program still running
# after SECONDS is killed, and status is then "hung".
wait_for_exit() {
  local limit=$(($1 * 10))
  for ((i = 0; i < limit; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=hung
  else
    wait "$pid"
    status=$?
  fi
  pid=""
  check_sanitizer_report
}

# wait_for_window NAME SECONDS: sets window to the id of the visible window with that
# exact name, or to "" when none appeared in time (or the program ended first).
wait_for_window() {
  local limit=$(($2 * 10))
  window=""
  for ((i = 0; i < limit; i++)); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$window" ] && return
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.1
  done
}

# wait_for_view: waits up to 20 seconds for the view window (sets window); passes when it
# appears, fails (and returns false) when not.
wait_for_view() {
  wait_for_window "Plexorum Arena" 20
  [ -n "$window" ] && pass || { fail "no view window"; return 1; }
}

# wait_for_panel OUTPUT: waits up to 20 seconds for the control panel (sets window); when it
# does not open the test fails and ends, showing the program's OUTPUT.
wait_for_panel() {
  wait_for_window "Plexorum Control Panel" 20
  [ -n "$window" ] && return
  fail "the control panel did not open"; cat "$1"
  kill -9 "$pid" 2>/dev/null; pid=""
  finish
}

# wait_for_match FILE PATTERN: waits up to ten seconds for a line matching PATTERN in FILE.
wait_for_match() {
  local i
  for ((i = 0; i < 40; i++)); do grep -q "$2" "$1" && return; sleep 0.25; done
}

# wait_for_line TEXT SECONDS: true once the program's output ($tmp/out.txt) holds the
# line; false when the time runs out or the program ends first.
wait_for_line() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    grep -qxF "$1" "$tmp/out.txt" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# expect_text GOT EXPECTED WHAT: passes when GOT is EXPECTED; else fails with WHAT and
# shows the difference.
expect_text() {
  if [ "$1" = "$2" ]; then
    pass
  else
    fail "$3"
    diff -u <(echo "$2") <(echo "$1")
  fi
}

# between_markers FILE: the lines of FILE between the line BEGIN and the line END.
between_markers() { sed -n '/^BEGIN$/,/^END$/p' "$1" | sed '1d;$d'; }

# wait_for_sub_windows: the sub-windows of -root have no names: waits for the window
# "Plexorum" and then, for up to ten seconds, for its two children; sets windows to their
# ids (fewer when they did not appear).
wait_for_sub_windows() {
  local i
  wait_for_window "Plexorum" 20
  windows=()
  for ((i = 0; i < 100 && ${#windows[@]} < 2; i++)); do
    sleep 0.1
    [ -n "$window" ] || break
    mapfile -t windows < <(xwininfo -children -id "$window" 2>/dev/null | grep -oE '^ +0x[0-9a-f]+' | tr -d ' ')
  done
}

# start_scene OUTPUT READY ARG...: starts the program as start_plexorum does, waits for
# the view window (a failure ends the test) and then, for at most ten seconds, for the
# line READY in OUTPUT, and lets the scene settle for a second.
start_scene() {
  local out=$1 ready=$2
  shift 2
  start_plexorum "$out" "$@"
  wait_for_view || finish
  wait_for_match "$out" "$ready"
  sleep 1
}

# watch_root_windows LOG: records the creation and mapping of top-level windows from
# now on, so that a window which lives only a moment is still seen.
watch_root_windows() {
  local log=$1
  : > "$log"
  xev -root -event substructure -event property > "$log" 2>&1 &
  xev_pid=$!
  # a property change on the root window shows when the watcher is listening
  for ((i = 0; i < 100; i++)); do
    xprop -root -f PX_TEST_READY 8s -set PX_TEST_READY "$i"
    grep -q "PropertyNotify" "$log" && return 0
    sleep 0.1
  done
  echo "the window watcher did not start"
  return 1
}

stop_watching() {
  [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null && wait "$xev_pid" 2>/dev/null
  xev_pid=""
}

# created_geometries LOG: one line "X,Y WIDTHxHEIGHT" per top-level window created.
created_geometries() {
  tr -d '\n' < "$1" | grep -o 'CreateNotify event[^)]*), width [0-9]*, height [0-9]*' |
    sed -E 's/.*\(([-0-9]+),([-0-9]+)\), width ([0-9]+), height ([0-9]+)/\1,\2 \3x\4/'
}

# mapped_count LOG: how many top-level windows were mapped.
mapped_count() { grep -c "^MapNotify event" "$1"; }

# pixel IMAGE X Y: the colour at (X, Y) as RRGGBB.
pixel() { convert "$1" -depth 8 -format "%[hex:p{$2,$3}]" info:- 2>/dev/null; }

# screenshot FILE: the whole screen; a copy goes to PLEXORUM_GUI_SHOTS when that names a folder.
screenshot() {
  import -window root "$1" 2>/dev/null
  if [ -n "${PLEXORUM_GUI_SHOTS:-}" ] && [ -d "$PLEXORUM_GUI_SHOTS" ]; then cp "$1" "$PLEXORUM_GUI_SHOTS/"; fi
}

# put_poll LINES: the next reading of the poll file ($poll, poll.pxs unless the test
# names another) runs LINES; the file is replaced whole, so no reading sees half of it.
put_poll() { echo "$1" > "$tmp/poll.new" && mv "$tmp/poll.new" "$tmp/${poll:-poll.pxs}"; }

# view_ppm SHOT: the view (826 pixels square at (0, 15)) of the screenshot as a binary PPM
# on standard output (ppm.py reads it).
view_ppm() { convert "$1" -crop 826x826+0+15 +repage -depth 8 ppm:- 2>/dev/null; }

# view_sum SHOT: a checksum of the view (826 pixels square at (0, 15)) in the screenshot.
view_sum() { convert "$1" -crop 826x826+0+15 +repage rgb:- 2>/dev/null | md5sum | cut -c1-32; }

# settled_shot NAME [NOT_SUM]: screenshots to $tmp/NAME.png until two in a row show the
# same view (and, when NOT_SUM is given, a view other than that one); prints its
# view_sum, the last one taken when it does not settle in 40 tries.
settled_shot() {
  local name=$1 last="" now
  for ((i = 0; i < 40; i++)); do
    sleep 0.3
    screenshot "$tmp/$name.png"
    now=$(view_sum "$tmp/$name.png")
    [ "$now" = "$last" ] && [ "$now" != "${2:-}" ] && { echo "$now"; return; }
    last=$now
  done
  echo "$now"
}

# start_polled_trefoil: the trefoil fixture in the view window without the panel, the
# program running the poll file every 0.2 seconds (put_poll gives it lines; it starts
# empty), its output in $tmp/out.txt; passes when the view window appears.
start_polled_trefoil() {
  cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
  echo 'load trefoil.k
tfunc 0.2 "<poll.pxs" 600 repeat' > "$tmp/show.pxs"
  put_poll ""
  start_plexorum "$tmp/out.txt" -nopanel -start "<show.pxs"
  wait_for_view
}

# exit_polled: the poll file ends the program (`exit force`); passes when it ends with
# status 0 within 20 seconds, else fails and shows its output ($tmp/out.txt).
exit_polled() {
  put_poll "exit force"
  wait_for_exit 20
  [ "$status" = 0 ] && pass || { fail "exit status $status"; cat "$tmp/out.txt"; }
}

# wait_for_colour X Y RRGGBB SECONDS SHOT: takes screenshots until (X, Y) has the colour;
# false when the time runs out or the program ends first.
wait_for_colour() {
  local limit=$(($4 * 4))
  for ((i = 0; i < limit; i++)); do
    screenshot "$5"
    [ "$(pixel "$5" "$1" "$2")" = "$3" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

# run_window_unit_tests SUBSYSTEM FILTER COUNT WHAT: runs the unit tests of
# plexorum_unit_SUBSYSTEM that need a real view window (PLEXORUM_GUI_UNIT=1) under this
# display and checks that all COUNT of them ran and passed, none skipped. The test program is not the workbench, so its run is
# bounded by a timed kill instead of `exit force`.
run_window_unit_tests() {
  local sub=$1 filter=$2 count=$3 what=$4
  local unit
  unit="$(dirname "$bin")/tests/plexorum_unit_$sub"
  if [ ! -x "$unit" ]; then
    fail "no unit-test program at $unit"
    return
  fi
  check_sanitizer_report
  last_output=$tmp/out.txt
  (cd "$tmp" && exec env "${sanitizer_env[@]}" PLEXORUM_GUI_UNIT=1 PLEXORUM_HOME="$src/home" LC_ALL=C HOME="$tmp" \
      "$unit" --gtest_filter="$filter" > "$tmp/out.txt" 2>&1) &
  pid=$!
  wait_for_exit 60
  if [ "$status" = 0 ]; then pass; else fail "the $what tests ended with status $status"; fi
  if grep -q "^\[  PASSED  \] $count tests\.$" "$tmp/out.txt" && ! grep -q "SKIPPED" "$tmp/out.txt"; then
    pass
  else
    fail "not all $count $what tests passed"
  fi
  [ "$failures" = 0 ] || cat "$tmp/out.txt"
}
