#!/usr/bin/env bash
# Graph mode in a real view window: a `penta 4` graph drawn as cylinders and beads (the
# picture holds more than the background), and the graph relaxation run under zforce 0.5
# (`rmsgo`, the run that steps the relaxation in graph mode, where `go` answers "Not
# implemented yet."), which prints "z " at each step and moves the vertices.
set -u
source "$(dirname "$0")/gui_helpers.bash"

wait_for_file() {
  local limit=$(($2 * 4))
  for ((i = 0; i < limit; i++)); do
    [ -s "$tmp/$1" ] && grep -q "written to file \`$1'" "$tmp/out.txt" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

printf 'seed 3\npenta 4\ncyl-rad = 0.2\nbradius = 0.4\nmode cb\ntfunc 0.2 "<poll.pxs" 600 repeat\n' > "$tmp/start.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -graphmode -start "<start.pxs"
wait_for_view

put_poll "coords before.txt
echo > poll.pxs"
sleep 1
put_poll "imgout penta.png
echo > poll.pxs"
if wait_for_file penta.png 30; then
  colours=$(convert "$tmp/penta.png" -format "%k" info:- 2>/dev/null)
  [ "${colours:-0}" -gt 2 ] && pass || fail "penta.png holds ${colours:-no} colours"
else
  fail "no penta.png"
fi

put_poll "zforce = 0.5
go
rmsgo init
rmsgo 2
echo > poll.pxs"
wait_for_match "$tmp/out.txt" "z z z "
if grep -q "z z z " "$tmp/out.txt" && grep -q "Not implemented yet." "$tmp/out.txt"; then
  pass
else
  fail "no \"z \" while relaxing"
  tail -5 "$tmp/out.txt"
fi
put_poll "zforce = 0
coords after.txt
echo > poll.pxs"
wait_for_match "$tmp/out.txt" "written to file \`after.txt'"
if [ -s "$tmp/before.txt" ] && [ -s "$tmp/after.txt" ] && ! cmp -s "$tmp/before.txt" "$tmp/after.txt"; then
  pass
else
  fail "the vertices did not move"
fi

[ -n "${PLEXORUM_GUI_KEEP:-}" ] && cp "$tmp"/*.png "$PLEXORUM_GUI_KEEP"/ 2>/dev/null
exit_polled
finish
