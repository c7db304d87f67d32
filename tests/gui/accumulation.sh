#!/usr/bin/env bash
# The accumulation buffer in a real view window. The visual has no accumulation buffer
# (no -accum), so `accb' reports the software buffer and refuses the hardware one; the
# options set the factors and the depth, and `reset' gives the factors back. With
# -accum the hardware buffer is taken. Then the
# effect itself: with decay 0 and return 0.5 every frame shows half of itself, so the
# grey background 444444 turns 222222, and back when accumulation is off.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# the command's text: the script on standard input
cat > "$tmp/text.pxs" <<'PXS'
accb
accb hardware
accb d 2
accb de
accb decay 0.5
accb accum 0.25
accb return 2
accb bogus
if accbuffon then "echo on" else "echo off"
accb on
if accbuffon then "echo on" else "echo off"
accb
reset
accb
if accbuffon then "echo on" else "echo off"
accb d
exit force
PXS
expected='Plexorum> using software accumulation buffer
accbuff decay 1.000000
accbuff accum 1.000000
accbuff return 1.000000
Plexorum>  *** graphics has no hardware accumulation buffer
Plexorum> current depth is 2.000000
Plexorum> current depth is 2.000000
Plexorum> Plexorum> Plexorum> Plexorum>  *** unknown option `bogus'"'"'
Plexorum> off
Plexorum> Plexorum> on
Plexorum> using software accumulation buffer
accbuff decay 0.500000
accbuff accum 0.250000
accbuff return 2.000000
Plexorum> Plexorum> using software accumulation buffer
accbuff decay 1.000000
accbuff accum 1.000000
accbuff return 1.000000
Plexorum> off
Plexorum> current depth is 2.000000
Plexorum> '
start_plexorum_reading "$tmp/text.pxs" "$tmp/text.txt" -stdin -nomonitor -nopanel
wait_for_exit 30
if [ "$status" = 0 ]; then pass; else fail "exit status $status"; fi
got=$(sed -n '/^Plexorum> using/,$p' "$tmp/text.txt" | sed '/^$/,$d')
if [ "$got" = "$(printf '%s' "$expected" | sed '/^$/,$d')" ]; then
  pass
else
  fail "accb printed something else"
  diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$got")
fi

# started with -accum the visual has one, and `accb hardware' installs it
printf 'accb hardware\naccb\nexit force\n' > "$tmp/hardware.pxs"
start_plexorum_reading "$tmp/hardware.pxs" "$tmp/hardware.txt" -accum -stdin -nomonitor -nopanel
wait_for_exit 30
if [ "$status" = 0 ]; then pass; else fail "exit status $status with -accum"; fi
if grep -q "using hardware accumulation buffer" "$tmp/hardware.txt" && ! grep -q "no hardware" "$tmp/hardware.txt"; then
  pass
else
  fail "accb hardware was not installed with -accum"
  cat "$tmp/hardware.txt"
fi

# the effect: the view is 826 pixels square at (0, 15); its centre (413, 428)
echo 'tfunc 0.2 "<poll.pxs" 150 repeat' > "$tmp/effect.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<effect.pxs"
wait_for_view
wait_for_colour 413 428 444444 20 "$tmp/before.png" && pass || fail "the default background never appeared"
put_poll "accb decay 0
accb return 0.5
accb on
dirty = 1"
wait_for_colour 413 428 222222 20 "$tmp/half.png" && pass ||
  fail "returning half of each frame did not halve the background: $(pixel "$tmp/half.png" 413 428)"
put_poll "accb off
dirty = 1"
wait_for_colour 413 428 444444 20 "$tmp/after.png" && pass || fail "accb off did not give the plain frame back"
exit_polled
if grep -q "OpenGL Error" "$tmp/out.txt" "$tmp/text.txt" "$tmp/hardware.txt"; then fail "an OpenGL error was reported"; else pass; fi
finish
