#!/usr/bin/env bash
# Shader styles in a real view window. Read from standard input, `glsl` loads every style
# of the home's shaders folder with no missing uniform and no OpenGL error, reports a
# style without sources, and reports a source that does not compile with its log (the
# program is dropped, so the next style loads cleanly). Then each style draws the
# trefoil: every picture differs from the plain tube and from the others, and `glsl off`
# brings the plain tube back.
set -u
source "$(dirname "$0")/gui_helpers.bash"

styles="gooch orb fire inferno polkadot eroded cloud1 brick wood1 wood2 toon lattice"

# ---- every style, and the failures, through standard input
mkdir -p "$tmp/shaders"
printf '#version 120\nvoid main() { gl_Position = gl_Vertex; }\n' > "$tmp/shaders/Broken.vert"
printf '#version 120\nvoid main() { gl_FragColor = undeclared; }\n' > "$tmp/shaders/Broken.frag"
printf '#version 120\nvarying vec3 Only;\nvoid main() { Only = gl_Normal; gl_Position = gl_Vertex; }\n' > "$tmp/shaders/Unlinked.vert"
printf '#version 120\nvarying vec4 Only;\nvoid main() { gl_FragColor = Only; }\n' > "$tmp/shaders/Unlinked.frag"
{
  echo "unknot 100"
  echo "glsl shader nosuch"
  for s in $styles; do echo "glsl shader $s"; echo "echo loaded $s"; done
  echo "glsl shader Broken"
  echo "glsl shader unlinked"
  echo "glsl shader toon"
  echo "echo loaded after the failures"
  echo "glsl shader"
  echo "glsl use scenery"
  echo "glsl use nothing"
  echo "glsl bogus"
  echo "glsl off"
  echo "exit force"
} > "$tmp/in.pxs"
run_stdin_script
out=$tmp/stdin.txt
[ "$(grep -c ' \*\*\* one or more shaders not found' "$out")" = 1 ] && pass || fail "a missing style was not reported once"
for s in $styles; do grep -q "loaded $s" "$out" && pass || fail "the run stopped before $s"; done
grep -q "no such uniform" "$out" && fail "a uniform was missing" || pass
grep -qi "OpenGL error" "$out" && fail "OpenGL recorded an error" || pass
grep -q " \*\*\* shader \`shaders/Broken.frag' does not compile:" "$out" && pass || fail "the failed compile was not reported"
grep -q "undeclared" "$out" && pass || fail "the compile log was not printed"
grep -q "Broken.vert" "$out" && fail "the good vertex shader was reported" || pass
grep -q " \*\*\* shaders of style \`Unlinked' do not link:" "$out" && pass || fail "the failed link was not reported"
grep -q "loaded after the failures" "$out" && pass || fail "the program did not go on after the failures"
[ "$(grep -c " \*\*\* unknown option \`" "$out")" = 2 ] && pass || fail "the unknown options were not reported"
grep -q " \*\*\* Incorrect number of arguments." "$out" && pass || fail "a shader line without a style was not refused"
[ "$failures" = 0 ] || cat "$out"

# ---- each style draws the trefoil
start_polled_trefoil
sleep 1
plain=$(settled_shot plain)
declare -A seen
for s in $styles; do
  put_poll "glsl shader $s"
  sum=$(settled_shot "style-$s" "$plain")
  if [ "$sum" = "$plain" ]; then fail "$s draws the plain tube"; else pass; fi
  if [ -n "${seen[$sum]:-}" ]; then fail "$s draws what ${seen[$sum]} drew"; else pass; fi
  seen[$sum]=$s
done
put_poll "glsl off"
sum=$(settled_shot off)
[ "$sum" = "$plain" ] && pass || fail "glsl off does not bring the plain tube back"
exit_polled
grep -qi "OpenGL error\|no such uniform" "$tmp/out.txt" && fail "errors while drawing" || pass
[ "$failures" = 0 ] && pass || cat "$tmp/out.txt"
finish
