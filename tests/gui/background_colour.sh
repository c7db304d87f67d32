#!/usr/bin/env bash
# The view window shows the background colour: the default grey first, then the colour
# a command line sets (red in the low byte of the packed value), in separate windows
# and in the sub-window of root mode. The program reads poll.pxs again and again, so
# the test decides when it changes the colour and when it ends.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# check_square SHOT X Y SIDE RRGGBB WHAT: the centre and the four corners have the colour
check_square() {
  local shot=$1 x=$2 y=$3 side=$4 colour=$5 what=$6 bad=""
  local far=$((side - 1)) half=$((side / 2))
  for p in "$half $half" "0 0" "$far 0" "0 $far" "$far $far"; do
    read -r dx dy <<< "$p"
    c=$(pixel "$shot" $((x + dx)) $((y + dy)))
    [ "$c" != "$colour" ] && bad="$bad ($((x + dx)),$((y + dy)))=$c"
  done
  if [ -z "$bad" ]; then pass; else fail "$what: expected $colour, found$bad"; fi
}

echo 'tfunc 0.2 "<poll.pxs" 900 repeat' > "$tmp/show.pxs"

# options | title of the top-level window | the view's position and side on the screen |
# a point beyond the program's windows
for c in "|Plexorum Arena|0 15 826|828 843" "-root|Plexorum|15 15 790|1250 500"; do
  IFS='|' read -r options title place beyond <<< "$c"
  read -r x y side <<< "$place"
  read -r bx by <<< "$beyond"
  read -r -a words <<< "$options"
  label="view window${options:+ ($options)}"
  put_poll ""
  start_plexorum "$tmp/out.txt" "${words[@]}" -start "<show.pxs"
  cx=$((x + side / 2)) cy=$((y + side / 2))
  wait_for_window "$title" 20
  [ -n "$window" ] && pass || fail "$label: no window named '$title'"
  if wait_for_colour $cx $cy 444444 20 "$tmp/default.png"; then
    check_square "$tmp/default.png" $x $y $side 444444 "$label, default background"
    # beyond the program's windows the screen keeps its own black
    outside=$(pixel "$tmp/default.png" $bx $by)
    [ "$outside" = 000000 ] && pass || fail "$label: ($bx,$by) beyond the windows is $outside"
  else
    fail "$label: the default background never appeared"
  fi
  # 0xc08020: red 0x20, green 0x80, blue 0xc0
  put_poll "background = 12615712"
  if wait_for_colour $cx $cy 2080C0 20 "$tmp/changed.png"; then
    check_square "$tmp/changed.png" $x $y $side 2080C0 "$label, background set by a command"
  else
    fail "$label: the new background never appeared"
  fi
  put_poll "exit force"
  wait_for_exit 20
  if [ "$status" = 0 ]; then pass; else fail "$label: exit status $status"; cat "$tmp/out.txt"; fi
done
finish
