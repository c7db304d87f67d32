#!/usr/bin/python3
"""Writes home/resource/Lua/px_identification_table.lua, the table `id` looks links up in.

For every entry of the catalogue (home/basic, in catalogue order: crossing number, then
component count, then index) the table holds its name, its component count and the HOMFLY
polynomials in (v, z) of every orientation class (components 1 to n-1 reversed in every
way, component 0 fixed) and of their mirror images. Each entry is loaded with
`plexorum -nographics`, its `gauss` code is taken, the reversals and mirrors are made in
the code itself and the home's own `homfly -gauss` computes each polynomial. No clock and
no random numbers are read: a second run writes the same bytes.

    tools/make_identification_table.py [PLEXORUM [HOMFLY [OUT]]]
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOME = os.path.join(ROOT, "home")
ELEMENT = re.compile(r"([ab])(\d+)([+-])")


def catalogue_names():
    def key(name):
        parts = [int(p) for p in name.split(".")]
        crossings, rest = parts[0], parts[1:]
        components = 1 if len(rest) == 1 else rest[0]
        return (crossings, components, rest[-1])
    names = [n for n in os.listdir(os.path.join(HOME, "basic")) if re.fullmatch(r"\d+(\.\d+)+", n)]
    return sorted(names, key=key)


def gauss_codes(plexorum, names):
    """The `gauss` line of each entry, loaded in one session."""
    script = "".join("load %s\ngauss\n" % n for n in names) + "exit\n"
    env = dict(os.environ, PLEXORUM_HOME=HOME)
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([plexorum, "-nographics", "-stdin"], input=script, capture_output=True, text=True,
                             cwd=folder, env=env, check=True).stdout
    pieces = out.split("Plexorum> ")[1:]
    codes = []
    for k, name in enumerate(names):
        loaded, code = pieces[2 * k], pieces[2 * k + 1]
        if "loaded from `%s'" % name not in loaded:
            sys.exit("make_identification_table: %s did not load: %s" % (name, loaded.strip()))
        codes.append(code.split("\n")[0])
    return codes


def parse(code):
    """Components as lists of (over, crossing, sign)."""
    comps = []
    for piece in code.split("|"):
        elements = ELEMENT.findall(piece)
        if "".join(a + b + c for a, b, c in elements) != piece:
            sys.exit("make_identification_table: unreadable Gauss code %r" % code)
        comps.append([(a == "a", int(n), 1 if s == "+" else -1) for a, n, s in elements])
    return comps


def text(comps):
    return "|".join("".join("%s%d%s" % ("a" if o else "b", n, "+" if s > 0 else "-") for o, n, s in c)
                    for c in comps)


def reversed_components(comps, which):
    """Components in `which` reversed: a crossing between a reversed and a kept component
    changes sign."""
    home = {}
    for k, c in enumerate(comps):
        for _, n, _ in c:
            home.setdefault(n, set()).add(k)
    out = []
    for k, c in enumerate(comps):
        elements = []
        for o, n, s in c:
            flipped = len([j for j in home[n] if j in which]) == 1 and len(home[n]) == 2
            elements.append((o, n, -s if flipped else s))
        out.append(elements[::-1] if k in which else elements)
    return out


def mirrored(comps):
    return [[(not o, n, -s) for o, n, s in c] for c in comps]


def polynomial(homfly, code, folder):
    path = os.path.join(folder, "code.txt")
    with open(path, "w") as f:
        f.write(code + "\n")
    result = subprocess.run([homfly, "-gauss", path, "-vars", "vz"], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("make_identification_table: homfly failed on %r: %s" % (code, result.stderr.strip()))
    return result.stdout.strip()


def unique(items):
    seen = []
    for item in items:
        if item not in seen:
            seen.append(item)
    return seen


def lua_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    plexorum = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "plexorum")
    homfly = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HOME, "resource", "linux", "homfly")
    out_path = sys.argv[3] if len(sys.argv) > 3 else os.path.join(HOME, "resource", "Lua",
                                                                    "px_identification_table.lua")
    names = catalogue_names()
    codes = gauss_codes(plexorum, names)
    lines = ["-- The catalogue entries by their HOMFLY polynomials in (v, z), for `id'. Written by",
             "-- tools/make_identification_table.py (make identification): do not edit.",
             "-- Per entry: name, components, the polynomials of every orientation class",
             "-- (components 1 to n-1 reversed in every way) and those of their mirror images.",
             "return {"]
    with tempfile.TemporaryDirectory() as folder:
        for name, code in zip(names, codes):
            comps = parse(code)
            n = len(comps)
            classes = []
            for mask in range(1 << (n - 1)):
                which = {k for k in range(1, n) if mask & (1 << (k - 1))}
                classes.append(reversed_components(comps, which))
            polys = unique(polynomial(homfly, text(c), folder) for c in classes)
            mirrors = unique(polynomial(homfly, text(mirrored(c)), folder) for c in classes)
            lines.append("  {name = %s, components = %d," % (lua_string(name), n))
            lines.append("   polynomials = {%s}," % ", ".join(lua_string(p) for p in polys))
            lines.append("   mirrors = {%s}}," % ", ".join(lua_string(p) for p in mirrors))
    lines.append("}")
    with open(out_path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %d entries to %s" % (len(names), out_path))


if __name__ == "__main__":
    main()
