#!/usr/bin/env bash
# Movies in a real session (the command works only with graphics), in timed phases of
# the main loop ending in a timed `exit force': a movie of three frames is made, saved,
# loaded back, listed, played forwards, backwards and tweened with its end line,
# stopped, and the refusals are reported.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/phase1.pxs" <<'PXS'
movie LOAD x
movie new f 0.6
unknot 10 2
movie add
unknot 10 3
movie add
unknot 10 4
movie add
movie save f.mv f
movie load f.mv
movie clist
echo BEGIN
movie list
echo END
movie atend movie "echo played forwards"
movie time movie 0.6
movie play movie
PXS
cat > "$tmp/phase2.pxs" <<'PXS'
movie atend movie "echo played backwards"
movie rplay movie
PXS
cat > "$tmp/phase3.pxs" <<'PXS'
movie tween movie 1
movie atend movie "echo played tweened"
movie play movie
PXS
cat > "$tmp/phase4.pxs" <<'PXS'
movie atend movie "echo not after a stop"
movie time movie 100
movie play movie
movie stop
movie load f.mv
echo LOADED
movie show 0
movie show 4
movie play nosuch
movie new e
movie play e
movie init
movie clist
echo DONE
PXS
cat > "$tmp/show.pxs" <<'PXS'
tfunc 1 "<phase1.pxs"
tfunc 3 "<phase2.pxs"
tfunc 5 "<phase3.pxs"
tfunc 7 "<phase4.pxs"
tfunc 9 "exit force"
PXS
start_plexorum "$tmp/out.txt" -nopanel -start "<show.pxs"
wait_for_exit 40
[ "$status" = 0 ] && pass || fail "exit status $status"
out=$tmp/out.txt
grep -qF " *** unknown option \`LOAD'" "$out" && pass || fail "LOAD was not refused"
[ "$(grep -c "movie \`f.mv' read with 3 frames" "$out")" = 2 ] && pass ||
  fail "the saved movie did not load twice (the second time after a stop)"
grep -qxF "f movie" "$out" && pass || fail "the names are not listed"
[ "$(between_markers "$out" | grep -c "  3  0  ")" = 2 ] && pass || fail "the listing: $(between_markers "$out")"
for way in forwards backwards tweened; do
  [ "$(grep -cxF "played $way" "$out")" = 1 ] && pass || fail "the playback $way did not end once"
done
grep -qF "currently playing" "$out" && fail "a stopped movie counts as playing" || pass
grep -qF "not after a stop" "$out" && fail "the end line ran after a stop" || pass
grep -qF " *** invalid frame number 0" "$out" && grep -qF " *** invalid frame number 4" "$out" && pass ||
  fail "show out of range"
grep -qF " *** movie \`nosuch' not found" "$out" && pass || fail "an unknown movie played"
grep -qF " *** movie needs at least 2 frames" "$out" && pass || fail "an empty movie played"
grep -qxF "none" "$out" && pass || fail "init left movies"
grep -qxF "DONE" "$out" || { fail "the phases did not all run"; cat "$out"; }
finish
