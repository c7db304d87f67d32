#!/usr/bin/env python3
"""Checks the knot invariants of Plexorum against Regina, an independent topology package.

Every catalogue entry (`knot number N`) and the torus knots and links `torus P Q` are looked at
three times: as loaded, turned (`about x 60`, `about y 40`) and then briefly relaxed (`ago 20`).
For each diagram the extended Gauss code of `gauss` becomes a PD code that Regina reads, and each
row of INVARIANTS compares what Plexorum prints with what Regina computes from that diagram;
for the catalogue entries the Jones polynomial of the diagram must also equal that of the
catalogue table's own PD code, for the torus entries that of the torus as constructed. A few
plexorum processes, one per share of the entries, run a generated script; an `echo` line before
every command cuts the output into blocks.

    check_invariants.py PLEXORUM SOURCE_DIR [HOME]

Debian's /usr/bin/python3 runs it: Regina's module (Debian package regina-normal) lives there.
"""
import csv
import json
import math
import os
import re
import subprocess
import sys
import tempfile

import regina

plexorum, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
home = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else os.path.join(source, "home")
PROCESSES = 2
MARK = "@@oracle"
VARIANTS = [("as loaded", []), ("turned", ["about x 60", "about y 40"]), ("relaxed", ["ago 20"])]
# Entries looked at once more in views whose image is exactly degenerate: the entry's load
# command, the name of the view and its moves.
DEGENERATE_VIEWS = [
    ("knot number 1", "seen edge on", ["about y 90", "about x 270"]),
    ("knot number 251", "seen edge on", ["about y 90", "about x 270"]),
    ("knot number 343", "seen edge on", ["about y 90", "about x 270"]),
    ("knot number 379", "seen edge on", ["about y 90", "about x 270"]),
    ("knot number 384", "seen edge on", ["about y 90", "about x 270"]),
    # beads of different strands on one image point
    ("torus 4 -5", "seen edge on", ["about y 90", "about x 270"]),
    # strands through one point, to within rounding
    ("knot number 346", "seen along x", ["about x 90"]),
    ("knot number 346", "seen along -x", ["about x 270"]),
]


class Unreadable(Exception):
    """An output of Plexorum, or a diagram made from it, that the harness cannot use."""


# ---- Laurent polynomials in x = sqrt(t), as {exponent: coefficient} without zeros

def laurent(poly):
    """Regina's Laurent polynomial as a dict."""
    if poly.isZero():
        return {}
    coefficients = {e: poly[e].pythonValue() for e in range(poly.minExp(), poly.maxExp() + 1)}
    return {e: c for e, c in coefficients.items() if c}


def multiply(p, q):
    out = {}
    for e, c in p.items():
        for f, d in q.items():
            out[e + f] = out.get(e + f, 0) + c * d
    return {e: c for e, c in out.items() if c}


UNKNOT_FACTOR = {1: -1, -1: -1}  # a split unknotted component multiplies by -(x + 1/x)


def jones_with_unknots(link, unknots):
    """The Jones polynomial of `link` with `unknots` split crossingless components added."""
    if link.size() == 0:
        poly, unknots = {0: 1}, unknots - 1
    else:
        poly = laurent(link.jones())
    for _ in range(unknots):
        poly = multiply(poly, UNKNOT_FACTOR)
    return poly


def show_polynomial(p):
    return " + ".join("%d x^%d" % (p[e], e) for e in sorted(p)) or "0"


def at_sqrt_t_equal_i(p):
    """|p(i)|: the determinant from the Jones polynomial at t = -1."""
    re_part = sum(c * (1, 0, -1, 0)[e % 4] for e, c in p.items())
    im_part = sum(c * (0, 1, 0, -1)[e % 4] for e, c in p.items())
    return math.isqrt(re_part * re_part + im_part * im_part)


# ---- diagrams: our Gauss code, its PD code and Regina's link

class Diagram:
    """One projection: the components' visits of the Gauss code and Regina's link of its PD."""

    def __init__(self, gauss):
        self.gauss = gauss
        self.components = []  # per component its visits (crossing, over, sign)
        for text in gauss.split("|"):
            if not re.fullmatch(r"(?:[ab]\d+[+-])*", text):
                raise Unreadable("Gauss code %r" % gauss)
            self.components.append([(int(n), kind == "a", 1 if s == "+" else -1)
                                    for kind, n, s in re.findall(r"([ab])(\d+)([+-])", text)])
        self.pd, self.component_of = self._pd()
        self.unknots = sum(1 for visits in self.components if not visits)
        try:
            self.link = regina.Link.fromPD(self.pd)
        except Exception as e:
            raise Unreadable("Regina refuses the PD code %s: %s" % (self.pd, e))
        self._jones = None

    def _pd(self):
        """Edges numbered along each component from 1; visit i lies between edge i-1 and edge i.
        Each crossing's edges counter-clockwise from the incoming under edge."""
        ends = {}  # (crossing, over) -> (edge in, edge out, component)
        signs = {}
        label = 0
        for k, visits in enumerate(self.components):
            n = len(visits)
            for i, (crossing, over, sign) in enumerate(visits):
                if (crossing, over) in ends or signs.get(crossing, sign) != sign:
                    raise Unreadable("Gauss code %r visits crossing %d wrongly" % (self.gauss, crossing))
                ends[(crossing, over)] = (label + (i - 1) % n + 1, label + i + 1, k)
                signs[crossing] = sign
            label += n
        pd, component_of = [], {}
        for index, crossing in enumerate(sorted(signs)):
            if (crossing, True) not in ends or (crossing, False) not in ends:
                raise Unreadable("Gauss code %r visits crossing %d once" % (self.gauss, crossing))
            u_in, u_out, u_comp = ends[(crossing, False)]
            o_in, o_out, o_comp = ends[(crossing, True)]
            pd.append([u_in, o_out, u_out, o_in] if signs[crossing] > 0 else [u_in, o_in, u_out, o_out])
            component_of[(index, False)], component_of[(index, True)] = u_comp, o_comp
        return pd, component_of

    def jones(self):
        if self._jones is None:
            self._jones = jones_with_unknots(self.link, self.unknots)
        return self._jones


def regina_linking(d):
    """Self-writhes and pairwise linking numbers from Regina's crossings: each strand's component
    is found by walking Regina's components; our numbering of a component is that of the
    Gauss code component through its first crossing."""
    n = len(d.components)
    ours = {}
    for k in range(d.link.countComponents()):
        start = d.link.component(k)
        key = (start.crossing().index(), start.strand() == 1)
        s = start
        while True:
            ours[(s.crossing().index(), s.strand() == 1)] = d.component_of[key]
            s = s.next()
            if s == start:
                break
    matrix = [[0] * n for _ in range(n)]
    for x in d.link.crossings():
        p, q = sorted((ours[(x.index(), True)], ours[(x.index(), False)]))
        matrix[p][q] += x.sign()
    for p in range(n):
        for q in range(p + 1, n):
            if matrix[p][q] % 2:
                raise Unreadable("odd crossing sum %d between components %d and %d" % (matrix[p][q], p, q))
            matrix[p][q] //= 2
    pairs = [matrix[p][q] for p in range(n) for q in range(p + 1, n)]
    return {"matrix": matrix, "signed": sum(pairs), "unsigned": sum(map(abs, pairs)),
            "writhe": d.link.writhe()}


# ---- reading our output

def one_line(lines):
    if len(lines) != 1:
        raise Unreadable("%d lines" % len(lines))
    return lines[0]


def read_integer(lines):
    text = one_line(lines).strip()
    if not re.fullmatch(r"-?\d+", text):
        raise Unreadable(repr(text))
    return int(text)


def read_writhe(lines):
    m = re.fullmatch(r"writhe is (-?\d+)", one_line(lines))
    if not m:
        raise Unreadable(repr(lines[0]))
    return int(m.group(1))


def read_lnknum(lines):
    """The matrix of `lnknum` (self-writhes on the diagonal, linking numbers above it), its
    totals and the writhe."""
    rows = {}
    totals = writhe = None
    for line in lines[1:]:
        m = re.fullmatch(r" *(\d+):((?: +-?\d+)*)", line)
        t = re.fullmatch(r"total linking numbers are (-?\d+) \(signed\) and (-?\d+) \(unsigned\)", line)
        w = re.fullmatch(r"writhe is (-?\d+)", line)
        if m:
            rows[int(m.group(1))] = [int(v) for v in m.group(2).split()]
        elif t:
            totals = int(t.group(1)), int(t.group(2))
        elif w:
            writhe = int(w.group(1))
        else:
            raise Unreadable(repr(line))
    n = len(rows)
    if totals is None or writhe is None or sorted(rows) != list(range(n)):
        raise Unreadable("\n".join(lines))
    matrix = [[0] * n for _ in range(n)]
    for p, values in rows.items():
        if len(values) != n - p:
            raise Unreadable("row %d: %s" % (p, values))
        matrix[p][p:] = values
    return {"matrix": matrix, "signed": totals[0], "unsigned": totals[1], "writhe": writhe}


def read_det(lines):
    """The determinant of a knot (the last integer line), None for the refusal of a link."""
    if lines == [" *** must be a proper knot"]:
        return None
    numbers = [int(l) for l in lines if re.fullmatch(r" *-?\d+ *", l)]
    if not numbers or len(numbers) != len(lines):
        raise Unreadable("\n".join(lines))
    return numbers[-1]


def is_knot(d):
    return len(d.components) == 1


# One row per invariant: its name, the command whose output `ours` reads (with the diagram),
# and what Regina says of the diagram (`regina` gets the diagram and the entry's reference
# polynomial). A row whose `regina` gives None for a diagram expects `ours` to give None too.
INVARIANTS = [
    {"name": "crossings", "command": "xing",
     "ours": lambda out, d: read_integer(out), "regina": lambda d, ref: d.link.size()},
    {"name": "writhe", "command": "writhe",
     "ours": lambda out, d: read_writhe(out), "regina": lambda d, ref: d.link.writhe()},
    {"name": "linking numbers", "command": "lnknum",
     "ours": lambda out, d: read_lnknum(out), "regina": lambda d, ref: regina_linking(d)},
    # our det is the knot determinant; for a link it refuses
    {"name": "determinant", "command": "det",
     "ours": lambda out, d: read_det(out),
     "regina": lambda d, ref: at_sqrt_t_equal_i(d.jones()) if is_knot(d) else None},
    {"name": "Jones polynomial of the entry", "command": None,
     "ours": lambda out, d: show_polynomial(d.jones()),
     "regina": lambda d, ref: show_polynomial(ref)},
]
COMMANDS = ["gauss"] + [row["command"] for row in INVARIANTS if row["command"]]


# ---- the entries

def catalogue_entries():
    """The catalogue entries; the reference is the Jones polynomial of the table's PD code."""
    with open(os.path.join(source, "tools", "catalogue", "catalogue-pd.csv"), newline="") as f:
        for row in csv.DictReader(f):
            pd = json.loads(row["pd"]) if row["pd"] else []
            link = regina.Link.fromPD(pd)
            yield {"label": "knot number %s (%s)" % (row["number"], row["name"]),
                   "load": "knot number %s" % row["number"], "about": "catalogue PD %s" % pd,
                   "reference": jones_with_unknots(link, int(row["components"]) - link.countComponents())}


def torus_entries():
    """`torus P Q` for P 2 to 4 and 0 < |Q| <= 7, and `torus 5 6`. The reference is Regina's own
    torus link, all components running the same way: `torus P Q` with Q > 0 is the negative one
    (the trefoil of `torus 2 3` has writhe -3)."""
    shapes = [(p, q) for p in (2, 3, 4) for q in range(-7, 8) if q != 0] + [(5, 6)]
    for p, q in shapes:
        link = regina.Link()
        link.insertTorusLink(p, abs(q), q < 0)
        yield {"label": "torus %d %d" % (p, q), "load": "torus %d %d" % (p, q),
               "about": "Regina's %s torus link (%d, %d), PD %s" % ("positive" if q < 0 else "negative", p, abs(q),
                                                                    link.pdData()),
               "reference": laurent(link.jones())}


def all_entries():
    """Every entry in the usual views, then the entries of DEGENERATE_VIEWS in theirs."""
    entries = [dict(entry, variants=VARIANTS) for entry in list(catalogue_entries()) + list(torus_entries())]
    by_load = {entry["load"]: entry for entry in entries}
    for load, view, moves in DEGENERATE_VIEWS:
        entries.append(dict(by_load[load], variants=[(view, moves)]))
    return entries


def script_for(entries, first):
    lines = []
    for n, entry in enumerate(entries, first):
        lines += ["echo %s %d -1 load" % (MARK, n), entry["load"]]
        for v, (variant, moves) in enumerate(entry["variants"]):
            lines += ["echo %s %d %d moves" % (MARK, n, v)] + moves
            for command in COMMANDS:
                lines += ["echo %s %d %d %s" % (MARK, n, v, command), command]
    lines += ["echo %s end" % MARK, "exit"]
    return "\n".join(lines) + "\n"


def start_share(script, folder):
    """Starts plexorum on a share's script in its own folder; its output goes to a file there."""
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": folder, "USER": "tester", "LC_ALL": "C",
           "PLEXORUM_HOME": home}
    for v in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if v in os.environ:
            env[v] = os.environ[v]
    with open(os.path.join(folder, "script.pxs"), "w") as f:
        f.write(script)
    with open(os.path.join(folder, "script.pxs")) as stdin, open(os.path.join(folder, "output"), "w") as out:
        return subprocess.Popen([plexorum, "-nographics"], stdin=stdin, stdout=out, stderr=subprocess.STDOUT,
                                env=env, cwd=folder)


def blocks_of(output):
    """{(entry, variant, command): lines} from the output cut at the echo lines."""
    blocks, key, ended = {}, None, False
    for line in output.split("\n"):
        while line.startswith("Plexorum> "):
            line = line[len("Plexorum> "):]
        if line.startswith(MARK + " "):
            words = line.split()
            if words[1] == "end":
                ended, key = True, None
                continue
            key = (int(words[1]), int(words[2]), words[3])
            blocks[key] = []
        elif key is not None:
            blocks[key].append(line)
    return blocks, ended


def main():
    entries = all_entries()
    failures = []
    with tempfile.TemporaryDirectory(prefix="pxoracle.") as tmp:
        runs = []
        share = (len(entries) + PROCESSES - 1) // PROCESSES
        for first in range(0, len(entries), share):
            folder = os.path.join(tmp, "run%d" % first)
            os.mkdir(folder)
            runs.append((start_share(script_for(entries[first:first + share], first), folder), folder))
        blocks = {}
        for proc, folder in runs:
            try:
                proc.wait(timeout=100)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            with open(os.path.join(folder, "output"), errors="replace") as f:
                out = f.read()
            got, ended = blocks_of(out)
            if proc.returncode != 0 or not ended:
                failures.append("a run ended with status %d before its last entry:\n%s"
                                % (proc.returncode, "\n".join(out.split("\n")[-10:])))
            blocks.update(got)

    checked = 0
    for n, entry in enumerate(entries):
        variants = entry["variants"]
        for v, what in [(-1, "load")] + [(v, "moves") for v in range(len(variants))]:
            said = blocks.get((n, v, what))
            if said is None or any("***" in line for line in said):
                failures.append("%s: %s says %s" % (entry["label"], entry["load"] if v < 0 else variants[v][1], said))
        for v, (variant, _) in enumerate(variants):
            where = "%s, %s" % (entry["label"], variant)
            out = {command: blocks.get((n, v, command)) for command in COMMANDS}
            if any(lines is None for lines in out.values()):
                failures.append("%s: no output" % where)
                continue
            try:
                d = Diagram(one_line(out["gauss"]))
            except Unreadable as e:
                failures.append("%s: gauss: %s" % (where, e))
                continue
            for row in INVARIANTS:
                try:
                    ours = row["ours"](out.get(row["command"]), d)
                except Unreadable as e:
                    ours = "unreadable output of %s: %s" % (row["command"], e)
                try:
                    theirs = row["regina"](d, entry["reference"])
                except Unreadable as e:
                    theirs = "not computed: %s" % e
                checked += 1
                if ours != theirs:
                    text = "%s: %s: ours %s, Regina %s\n  gauss %s\n  PD %s" % (
                        where, row["name"], ours, theirs, d.gauss, d.pd)
                    text += "\n  %s" % entry["about"]
                    failures.append(text)

    for text in failures[:30]:
        print(text)
    print("%d entries in %d views, %d comparisons, %d mismatch(es)"
          % (len(entries), sum(len(entry["variants"]) for entry in entries), checked, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
