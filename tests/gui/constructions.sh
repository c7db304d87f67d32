#!/usr/bin/env bash
# The drawings of the specialised constructions in a real view window: a closed braid,
# a companion, a spline with its control polygon, a DLA cluster and the Delaunay mesh of
# layer D. Each picture is written with imgout and holds more than one colour; the
# program draws every frame of them and stays up.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# wait_for_file NAME SECONDS
wait_for_file() {
  local limit=$(($2 * 4))
  for ((i = 0; i < limit; i++)); do
    [ -s "$tmp/$1" ] && grep -q "written to file \`$1'" "$tmp/out.txt" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
# picture LINES FILE: runs the lines, then writes the picture and checks it
picture() {
  # the lines in one frame, the picture in a later one (imgout reads the last frame drawn)
  put_poll "$1
echo > poll.pxs"
  sleep 1
  put_poll "imgout $2
echo > poll.pxs"
  if wait_for_file "$2" 30; then
    local colours
    colours=$(convert "$tmp/$2" -format "%k" info:- 2>/dev/null)
    [ "${colours:-0}" -gt 2 ] && pass || fail "$2 holds ${colours:-no} colours"
  else
    fail "no $2 after: $1"
  fi
}

cat > "$tmp/curve.obj" <<'END'
v -6 -4 0
v -3 5 0
v 3 5 0
v 6 -4 0
v 0 -6 0
cstype bspline
deg 3
curv 0 1 1 2 3 4 5
parm u 0 0 0 0 0.5 1 1 1 1
end
END

printf 'unknot 10\ntfunc 0.2 "<poll.pxs" 600 repeat\n' > "$tmp/start.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<start.pxs"
wait_for_view

picture "braid -closed -cheapo abAB" braid.png
picture "unknot 20 6
companion" companion.png
picture "delete all
spline load curve
show splines" spline.png
picture "spline init
dla seed 0 0 0
unknot 60 0.3
dla points knot
dla 400" dla.png
picture "dla init
random uniform 40 -8 8 -8 8 0 1
mode sD" delaunay.png

[ -n "${PLEXORUM_GUI_KEEP:-}" ] && cp "$tmp"/*.png "$PLEXORUM_GUI_KEEP"/ 2>/dev/null
exit_polled
finish
