#!/usr/bin/env python3
"""Checks the knot types of traced Celtic designs against Regina, an independent topology package.

Each design is built and copied into the link by `celtic`, turned into general position
(`about x 7`, `about y 5`), and the extended Gauss code of `gauss` becomes a PD code that Regina
reads. Its Jones polynomial must be that of the expected knot or link or of its mirror image.

    check_celtic.py PLEXORUM SOURCE_DIR

Debian's /usr/bin/python3 runs it: Regina's module (Debian package regina-normal) lives there.
"""
import os
import re
import subprocess
import sys
import tempfile

import regina

plexorum, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
MARK = "@@celtic"


def laurent(poly):
    """Regina's Laurent polynomial in x = sqrt(t) as {exponent: coefficient}."""
    if poly.isZero():
        return {}
    return {e: poly[e].pythonValue() for e in range(poly.minExp(), poly.maxExp() + 1) if poly[e].pythonValue()}


def mirror(p):
    return {-e: c for e, c in p.items()}


# The Jones polynomial of 7_4 in t: t - 2t^2 + 3t^3 - 2t^4 + 3t^5 - 2t^6 + t^7 - t^8.
SEVEN_FOUR = {2 * e: c for e, c in zip(range(1, 9), [1, -2, 3, -2, 3, -2, 1, -1])}

DESIGNS = [
    ("3 x 2 plait", ["celtic grid 3 2"], SEVEN_FOUR),
    ("ring of three sectors", ["celtic cgrid 3 1 1"], laurent(regina.ExampleLink.trefoil().jones())),
    ("2 x 2 plait", ["celtic grid 2 2"], laurent(regina.ExampleLink.torus(2, 4).jones())),
]


def components_of(gauss):
    """Per component its visits (crossing, over, sign) of an extended Gauss code "a1-b2+...|..."."""
    components = []
    for text in gauss.split("|"):
        if not re.fullmatch(r"(?:[ab]\d+[+-])*", text):
            raise ValueError("Gauss code %r" % gauss)
        components.append([(int(n), kind == "a", 1 if s == "+" else -1)
                           for kind, n, s in re.findall(r"([ab])(\d+)([+-])", text)])
    return components


def reversed_components(components, mask):
    """The components with those in the bit mask run backwards: a crossing of one reversed and
    one kept strand changes its sign."""
    flips = {}
    for k, visits in enumerate(components):
        if mask >> k & 1:
            for crossing, _, _ in visits:
                flips[crossing] = flips.get(crossing, 0) + 1
    out = []
    for k, visits in enumerate(components):
        v = [(c, o, -s if flips.get(c, 0) == 1 else s) for c, o, s in visits]
        out.append(v[::-1] if mask >> k & 1 else v)
    return out


def pd_of(components):
    """PD code of the components' visits; edges numbered along the components."""
    ends, signs, label = {}, {}, 0
    for visits in components:
        n = len(visits)
        for i, (crossing, over, sign) in enumerate(visits):
            ends[(crossing, over)] = (label + (i - 1) % n + 1, label + i + 1)
            signs[crossing] = sign
        label += n
    pd = []
    for crossing in sorted(signs):
        u_in, u_out = ends[(crossing, False)]
        o_in, o_out = ends[(crossing, True)]
        pd.append([u_in, o_out, u_out, o_in] if signs[crossing] > 0 else [u_in, o_in, u_out, o_out])
    return pd


def main():
    lines = ["verbose=0", "celtic actions 0"]
    for n, (_, build, _) in enumerate(DESIGNS):
        lines += build + ["celtic copy", "about x 7", "about y 5", "echo %s %d" % (MARK, n), "gauss"]
    lines += ["echo %s end" % MARK, "exit"]
    with tempfile.TemporaryDirectory() as folder:
        env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": folder, "USER": "tester", "LC_ALL": "C",
               "PLEXORUM_HOME": os.path.join(source, "home")}
        out = subprocess.run([plexorum, "-nographics"], input="\n".join(lines) + "\n", capture_output=True,
                             text=True, env=env, cwd=folder, timeout=60).stdout
    codes, key = {}, None
    for line in out.split("\n"):
        while line.startswith("Plexorum> "):
            line = line[len("Plexorum> "):]
        if line.startswith(MARK + " "):
            key = line.split()[1]
        elif key is not None and key != "end" and line.strip() and key not in codes:
            codes[key] = line.strip()
    failures = []
    for n, (name, _, expected) in enumerate(DESIGNS):
        gauss = codes.get(str(n))
        if gauss is None:
            failures.append("%s: no Gauss code in the output" % name)
            continue
        # links are compared without their orientations: each component either way round
        components = components_of(gauss)
        found = [laurent(regina.Link.fromPD(pd_of(reversed_components(components, mask))).jones())
                 for mask in range(1 << (len(components) - 1))]
        jones = found[0]
        if not any(j == expected or j == mirror(expected) for j in found):
            failures.append("%s: Jones %s, expected %s or its mirror\n  gauss %s" % (name, jones, expected, gauss))
    for f in failures:
        print(f)
    print("%d designs checked, %d failures" % (len(DESIGNS), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
