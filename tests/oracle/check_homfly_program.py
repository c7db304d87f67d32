#!/usr/bin/env python3
"""Checks our HOMFLY program against Regina, an independent topology package.

Diagrams come two ways:
  - every catalogue entry's PD code (tools/catalogue/catalogue-pd.csv) as Regina reads it,
    written as an extended Gauss code by walking Regina's own diagram;
  - the workbench's `gauss` of every catalogue entry and of `torus P Q` (P from 2 to 4,
    0 < |Q| <= 7, and `torus 5 6`), as loaded and turned (`about x 60`, `about y 40`),
    made into a PD code that Regina reads.
For each diagram `homfly -gauss FILE -vars az` must equal Regina's homflyAZ, `-vars lm`
its homflyLM, and the default (v, z) form homflyAZ with a = 1/v; split unknotted
components are multiplied in here. As loaded, the diagram's crossing data through
`homfly -stdin -quiet -px` must give the (v, z) form too. Every polynomial must also be what the catalogue
entry's own PD code gives (the diagrams are of the same link).

    check_homfly_program.py PLEXORUM SOURCE_DIR

Debian's /usr/bin/python3 runs it: Regina's module (Debian package regina-normal) lives there.
"""
import csv
import json
import os
import re
import subprocess
import sys
import tempfile

import regina

plexorum, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
home = os.path.join(source, "home")
homfly = os.path.join(home, "resource", "linux", "homfly")
MARK = "@@homfly"
VIEWS = [("as loaded", []), ("turned", ["about x 60", "about y 40"])]
CONVENTIONS = ("vz", "az", "lm")
# A split unknotted component multiplies by (v^-1 - v)/z, (a - 1/a)/z, -(l + 1/l)/m.
UNKNOT = {"vz": {(-1, -1): 1, (1, -1): -1}, "az": {(1, -1): 1, (-1, -1): -1}, "lm": {(1, -1): -1, (-1, -1): -1}}


class Unreadable(Exception):
    pass


# ---- polynomials in two variables as {(i, j): c}

def parse_polynomial(text, first, second):
    """Our text ("2*v^-2 - v*z") or Regina's ("2 x^-2 - x y") as a dict."""
    text = text.strip()
    if text == "0":
        return {}
    out = {}
    tokens = re.split(r" ([+-]) ", text)
    signs = ["-" if tokens[0].startswith("-") else "+"] + tokens[1::2]
    bodies = [tokens[0].lstrip("-")] + tokens[2::2]
    for sign, body in zip(signs, bodies):
        c, i, j = 1, 0, 0
        for factor in re.split(r"[* ]", body.strip()):
            m = re.fullmatch(r"([a-z])(?:\^(-?\d+))?", factor)
            if m:
                power = int(m.group(2)) if m.group(2) else 1
                if m.group(1) == first:
                    i = power
                elif m.group(1) == second:
                    j = power
                else:
                    raise Unreadable("variable %r in %r" % (m.group(1), text))
            elif re.fullmatch(r"\d+", factor):
                c = int(factor)
            else:
                raise Unreadable("factor %r in %r" % (factor, text))
        out[(i, j)] = out.get((i, j), 0) + (-c if sign == "-" else c)
    return {k: v for k, v in out.items() if v}


def multiply(p, q):
    out = {}
    for (i, j), c in p.items():
        for (k, l), d in q.items():
            out[(i + k, j + l)] = out.get((i + k, j + l), 0) + c * d
    return {k: v for k, v in out.items() if v}


def show(p):
    return " + ".join("%d x^%d y^%d" % (p[k], k[0], k[1]) for k in sorted(p, reverse=True)) or "0"


def regina_polynomials(link, unknots):
    """Regina's polynomials of the link with `unknots` split unknotted components added."""
    if link.countComponents() == 0:
        base = {c: {(0, 0): 1} for c in CONVENTIONS}
        unknots -= 1
    else:
        az = parse_polynomial(str(link.homflyAZ()), "x", "y")
        base = {"az": az, "vz": {(-i, j): c for (i, j), c in az.items()},
                "lm": parse_polynomial(str(link.homflyLM()), "x", "y")}
    for _ in range(unknots):
        base = {c: multiply(base[c], UNKNOT[c]) for c in CONVENTIONS}
    return base


# ---- diagrams

def gauss_of_regina(link, components):
    """Our extended Gauss code of Regina's diagram, with crossingless components to make
    `components` in all."""
    pieces = []
    for k in range(link.countComponents()):
        start = link.component(k)
        if start.crossing() is None:
            pieces.append("")
            continue
        s, visits = start, []
        while True:
            x = s.crossing()
            visits.append("%s%d%s" % ("a" if s.strand() == 1 else "b", x.index() + 1, "+" if x.sign() > 0 else "-"))
            s = s.next()
            if s == start:
                break
        pieces.append("".join(visits))
    pieces += [""] * (components - len(pieces))
    return "|".join(pieces)


def regina_of_gauss(gauss):
    """Regina's link of our Gauss code (PD: each crossing's edges counter-clockwise from the
    incoming under edge), and the number of crossingless components."""
    comps = []
    for text in gauss.split("|"):
        if not re.fullmatch(r"(?:[ab]\d+[+-])*", text):
            raise Unreadable("Gauss code %r" % gauss)
        comps.append([(int(n), k == "a", 1 if s == "+" else -1) for k, n, s in re.findall(r"([ab])(\d+)([+-])", text)])
    ends, signs, label = {}, {}, 0
    for visits in comps:
        n = len(visits)
        for i, (c, over, sign) in enumerate(visits):
            if (c, over) in ends or signs.get(c, sign) != sign:
                raise Unreadable("Gauss code %r visits crossing %d wrongly" % (gauss, c))
            ends[(c, over)] = (label + (i - 1) % n + 1, label + i + 1)
            signs[c] = sign
        label += n
    pd = []
    for c in sorted(signs):
        (u_in, u_out), (o_in, o_out) = ends[(c, False)], ends[(c, True)]
        pd.append([u_in, o_out, u_out, o_in] if signs[c] > 0 else [u_in, o_in, u_out, o_out])
    return regina.Link.fromPD(pd), sum(1 for v in comps if not v)


def ours(gauss, folder):
    path = os.path.join(folder, "code.txt")
    with open(path, "w") as f:
        f.write(gauss + "\n")
    out = {}
    for c in CONVENTIONS:
        r = subprocess.run([homfly, "-gauss", path, "-vars", c], capture_output=True, text=True)
        if r.returncode != 0 or r.stderr or r.stdout.count("\n") != 1:
            raise Unreadable("homfly -vars %s on %r: status %d, %r %r" % (c, gauss, r.returncode, r.stdout, r.stderr))
        out[c] = parse_polynomial(r.stdout, c[0], c[1])
    return out


def crossing_data(gauss):
    """The crossing-data file of the diagram, as the workbench writes it for the program."""
    pieces = [re.findall(r"([ab])(\d+)([+-])", text) for text in gauss.split("|")]
    out, signs = "%d\n\n" % len(pieces), {}
    for visits in pieces:
        out += "%d\n\n" % len(visits)
        for kind, n, sign in visits:
            out += "%s %s  " % (n, "1" if kind == "a" else "-1")
            signs[int(n)] = 1 if sign == "+" else -1
        out += "\n\n"
    return out + "".join("%d %d\n" % (n, signs[n]) for n in sorted(signs))


def ours_from_crossing_data(gauss):
    """The (v, z) polynomial of `homfly -stdin -quiet -px` on the diagram's crossing data."""
    r = subprocess.run([homfly, "-stdin", "-quiet", "-px"], input=crossing_data(gauss), capture_output=True,
                       text=True)
    lines = r.stdout.split("\n")
    if r.returncode != 0 or r.stderr or len(lines) != 3 or lines[0] != "The polynomial in v and z:" or lines[2]:
        raise Unreadable("homfly -stdin on %r: status %d, %r %r" % (gauss, r.returncode, r.stdout, r.stderr))
    return parse_polynomial(lines[1], "v", "z")


# ---- the workbench's codes

def workbench_codes(loads, folder):
    """{(load, view): gauss} from one plexorum run."""
    lines = []
    for n, load in enumerate(loads):
        lines += [load]
        for v, (view, moves) in enumerate(VIEWS):
            lines += moves + ["echo %s %d %d" % (MARK, n, v), "gauss"]
    lines += ["echo %s end" % MARK, "exit"]
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "USER": "tester", "LC_ALL": "C", "PLEXORUM_HOME": home}
    r = subprocess.run([plexorum, "-nographics"], input="\n".join(lines) + "\n", capture_output=True, text=True,
                       env=env, cwd=folder, timeout=600)
    codes, key = {}, None
    for line in r.stdout.split("\n"):
        while line.startswith("Plexorum> "):
            line = line[len("Plexorum> "):]
        if line.startswith(MARK + " "):
            words = line.split()
            key = None if words[1] == "end" else (loads[int(words[1])], VIEWS[int(words[2])][0])
        elif key is not None and re.fullmatch(r"[ab0-9+|-]*", line) and key not in codes:
            codes[key] = line
    return codes


def main():
    failures, checked = [], 0
    with tempfile.TemporaryDirectory() as folder:
        entries = []
        with open(os.path.join(source, "tools", "catalogue", "catalogue-pd.csv"), newline="") as f:
            for row in csv.DictReader(f):
                pd = json.loads(row["pd"]) if row["pd"] else []
                link = regina.Link.fromPD(pd)
                unknots = int(row["components"]) - link.countComponents()
                entries.append(("knot number %s" % row["number"], row["name"], link, int(row["components"]),
                                regina_polynomials(link, unknots)))
        torus = [(p, q) for p in (2, 3, 4) for q in range(-7, 8) if q != 0] + [(5, 6)]
        loads = [e[0] for e in entries] + ["torus %d %d" % t for t in torus]
        codes = workbench_codes(loads, folder)

        def compare(label, gauss, expected, data=False):
            nonlocal checked
            try:
                got = ours(gauss, folder)
                if data:
                    checked += 1
                    if ours_from_crossing_data(gauss) != got["vz"]:
                        failures.append("%s: the crossing data give another polynomial" % label)
            except Unreadable as e:
                failures.append("%s: %s" % (label, e))
                return
            for c in CONVENTIONS:
                checked += 1
                if got[c] != expected[c]:
                    failures.append("%s, %s: ours %s, Regina %s (code %s)" % (label, c, show(got[c]), show(expected[c]), gauss))

        for load, name, link, components, reference in entries:
            compare("%s (%s), catalogue PD" % (load, name), gauss_of_regina(link, components), reference)
            for view, _ in VIEWS:
                gauss = codes.get((load, view))
                if gauss is None:
                    failures.append("%s (%s) %s: no Gauss code" % (load, name, view))
                    continue
                diagram, unknots = regina_of_gauss(gauss)
                here = regina_polynomials(diagram, unknots)
                compare("%s (%s) %s" % (load, name, view), gauss, here, data=view == "as loaded")
                if here != reference:
                    failures.append("%s (%s) %s: the diagram is not the entry's link" % (load, name, view))
        for p, q in torus:
            load = "torus %d %d" % (p, q)
            reference = None
            for view, _ in VIEWS:
                gauss = codes.get((load, view))
                if gauss is None:
                    failures.append("%s %s: no Gauss code" % (load, view))
                    continue
                diagram, unknots = regina_of_gauss(gauss)
                here = regina_polynomials(diagram, unknots)
                compare("%s %s" % (load, view), gauss, here, data=view == "as loaded")
                if reference is not None and here != reference:
                    failures.append("%s %s: the diagram is not the link as loaded" % (load, view))
                reference = reference or here
    for f in failures[:40]:
        print("FAIL:", f)
    print("%d comparisons, %d failures" % (checked, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
