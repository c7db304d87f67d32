#!/usr/bin/env python3
"""Checks the knot catalogue of a home against the project's own copy of the catalogue tables.

One `plexorum -nographics` run loads every entry by number and prints its component count,
crossing number, alphabetic DT code, Gauss code, determinant (knots) and linking numbers.
Every answer is compared with what the tables give: the load line, `param ncomps`, `xing`
equal to the table's crossings, the DT letters split by "|" per component, the Gauss code
read along the PD code from each component's first edge, the determinant of the PD code's
colouring matrix, and the pairwise linking numbers, self-writhes, totals and writhe from the
PD signs. The home's basic folder must hold exactly the catalogue's names, each file only
the sections `save` writes by default (comp, Attr, LOCF, endf).

    check_catalogue.py PLEXORUM SOURCE_DIR [HOME]
"""
import csv
from fractions import Fraction
import json
import os
import re
import subprocess
import sys

plexorum, source = sys.argv[1], sys.argv[2]
home = sys.argv[3] if len(sys.argv) > 3 else os.path.join(source, "home")
tables = os.path.join(source, "tools", "catalogue")
failures = []


def fail(name, text):
    failures.append("%s: %s" % (name, text))


with open(os.path.join(tables, "catalogue-pd.csv"), newline="") as f:
    pd_rows = list(csv.DictReader(f))
with open(os.path.join(tables, "catalogue-dt.csv"), newline="") as f:
    dt_rows = {row["number"]: row for row in csv.DictReader(f)}


def letter_value(ch):
    return ord(ch) - 96 if ch.islower() else -(ord(ch) - 64)


def expected_dt(dt, comps):
    """The DT letters of the source, split by "|" per component."""
    if not dt:
        return "|" * (comps - 1)
    letters = dt.split(".")[0]
    n, c = letter_value(letters[0]), letter_value(letters[1])
    counts = [letter_value(ch) for ch in letters[2:2 + c]]
    entries = letters[2 + c:2 + c + n]
    parts, at = [], 0
    for k in counts:
        parts.append(entries[at:at + k])
        at += k
    return "|".join(parts)


def expected_linking(pd, comps):
    """Self-writhes on the diagonal and pairwise linking numbers from the PD signs."""
    comp_of = {label: i for i, run in enumerate(components_of(pd)) for label in run}
    matrix = [[0] * comps for _ in range(comps)]
    for (a, b, c, d), sign in zip(pd, crossing_signs(pd)):
        p, q = sorted((comp_of[a], comp_of[b]))
        matrix[p][q] += sign
    for p in range(comps):
        for q in range(p + 1, comps):
            matrix[p][q] //= 2
    return matrix


def components_of(pd):
    """Per component its labels in order, from the contiguous runs of joined labels."""
    edges = 2 * len(pd)
    joined = set()
    for a, b, c, d in pd:
        joined.update({(a, c), (c, a), (b, d), (d, b)})
    runs, run = [], []
    for label in range(1, edges + 1):
        run.append(label)
        if label == edges or (label, label + 1) not in joined:
            runs.append(run)
            run = []
    return runs


def crossing_signs(pd):
    signs = []
    runs = components_of(pd)
    comp_of = {label: i for i, run in enumerate(runs) for label in run}
    for i, (a, b, c, d) in enumerate(pd):
        run = runs[comp_of[b]]
        if len(run) == 2:
            under_out = [q[2] for j, q in enumerate(pd) if j != i and comp_of[q[0]] == comp_of[b]]
            positive = under_out[0] == d
        else:
            positive = b == (run[0] if d == run[-1] else d + 1)
        signs.append(1 if positive else -1)
    return signs


def expected_gauss(pd, comps):
    """Visits from the head of each component's first edge: a over, b under, crossings numbered
    by first visit, the crossing's sign after it."""
    if not pd:
        return "|" * (comps - 1)
    signs = crossing_signs(pd)
    numbers = {}
    parts = []
    for run in components_of(pd):
        text = ""
        for label in run:
            # the crossing this edge enters: under when it is the crossing's a, over when it
            # is the over strand's incoming edge
            for i, (a, b, c, d) in enumerate(pd):
                if a == label:
                    over = False
                elif (signs[i] > 0 and d == label) or (signs[i] < 0 and b == label):
                    over = True
                else:
                    continue
                numbers.setdefault(i, len(numbers) + 1)
                text += "%s%d%s" % ("a" if over else "b", numbers[i], "+" if signs[i] > 0 else "-")
        parts.append(text)
    return "|".join(parts)


def expected_determinant(pd):
    """|det| of a minor of the colouring matrix: arcs are joined across the over strands."""
    parent = {}

    def find(x):
        while parent.setdefault(x, x) != x:
            x = parent[x]
        return x

    for a, b, c, d in pd:
        parent[find(b)] = find(d)
    arcs = sorted({find(label) for label in range(1, 2 * len(pd) + 1)})
    index = {arc: i for i, arc in enumerate(arcs)}
    rows = []
    for a, b, c, d in pd:
        row = [Fraction(0)] * len(arcs)
        row[index[find(b)]] += 2
        row[index[find(a)]] -= 1
        row[index[find(c)]] -= 1
        rows.append(row[1:])
    m = rows[1:]
    size = len(m)
    det = Fraction(1)
    for col in range(size):
        pivot = next((r for r in range(col, size) if m[r][col] != 0), None)
        if pivot is None:
            return 0
        if pivot != col:
            m[col], m[pivot] = m[pivot], m[col]
            det = -det
        det *= m[col][col]
        for r in range(col + 1, size):
            f = m[r][col] / m[col][col]
            m[r] = [x - f * y for x, y in zip(m[r], m[col])]
    return abs(int(det))


script = ["dowker convention -", "dowker -alpha 1"]
for row in pd_rows:
    script += ["knot number %s" % row["number"], "param ncomps", "xing", "dowker", "gauss"]
    if row["components"] == "1" and row["pd"]:
        script.append("det")
    script.append("lnknum")
script.append("exit")
env = dict(os.environ, PLEXORUM_HOME=home, LC_ALL="C")
run = subprocess.run([plexorum, "-nographics"], input="\n".join(script) + "\n", capture_output=True,
                     text=True, env=env, timeout=110)
lines = [line for line in run.stdout.replace("Plexorum> ", "").split("\n")]
if " *** " in run.stdout or run.stdout.count("*** ") or run.returncode != 0:
    fail("run", "error lines or exit status %d: %s" % (run.returncode,
         [l for l in lines if "***" in l][:5]))

# Cut the output at the load lines.
blocks = {}
current = None
for line in lines:
    m = re.match(r"^ *(\d+): (knot|link) loaded from `([^']*)'$", line)
    if m:
        current = m.group(1)
        blocks[current] = [line]
    elif current:
        blocks[current].append(line)

for row in pd_rows:
    number, name, comps, crossings = row["number"], row["name"], int(row["components"]), int(row["crossings"])
    block = blocks.get(number)
    if block is None:
        fail(name, "not loaded")
        continue
    kind = "knot" if comps == 1 else "link"
    if block[0] != "%4d: %s loaded from `%s'" % (int(number), kind, name):
        fail(name, "load line %r" % block[0])
    if block[1] != "ncomps = %d" % comps:
        fail(name, "%r" % block[1])
    if block[2] != str(crossings):
        fail(name, "xing %r, the table has %d" % (block[2], crossings))
    dt = expected_dt(dt_rows[number]["dt"], comps)
    if block[3] != dt:
        fail(name, "DT code %r, the source's is %r" % (block[3], dt))
    pd = json.loads(row["pd"]) if row["pd"] else []
    gauss = expected_gauss(pd, comps)
    if block[4] != gauss:
        fail(name, "Gauss code %r, the source's is %r" % (block[4], gauss))
    at = 5
    if comps == 1 and pd:
        det = expected_determinant(pd)
        if block[5] != str(det):
            fail(name, "det %r, the colouring matrix gives %d" % (block[5], det))
        at = 6
    matrix = expected_linking(pd, comps)
    header = "".join("%5d" % j for j in range(comps))
    expected = ["     " + header]
    for p in range(comps):
        expected.append("%4d:" % p + "     " * p + "".join("%5d" % matrix[p][q] for q in range(p, comps)))
    signed = sum(matrix[p][q] for p in range(comps) for q in range(p + 1, comps))
    unsigned = sum(abs(matrix[p][q]) for p in range(comps) for q in range(p + 1, comps))
    writhe = sum(matrix[p][p] for p in range(comps)) + 2 * signed
    expected.append("total linking numbers are %d (signed) and %d (unsigned)" % (signed, unsigned))
    expected.append("writhe is %d" % writhe)
    got = block[at:at + len(expected)]
    if got != expected:
        fail(name, "linking numbers\n%s\nexpected\n%s" % ("\n".join(got), "\n".join(expected)))

basic = os.path.join(home, "basic")
names = {row["name"] for row in pd_rows}
rows_by_name = {row["name"]: row for row in pd_rows}
present = set(os.listdir(basic)) if os.path.isdir(basic) else set()
if present != names:
    fail("basic", "missing %s, extra %s" % (sorted(names - present)[:10], sorted(present - names)[:10]))
for name in sorted(names & present):
    with open(os.path.join(basic, name), "rb") as f:
        data = f.read()
    if not data.startswith(b"Plexorum 1.0"):
        fail(name, "not a sectioned knot file")
        continue
    # after the header line: comp (no data), Attr (one word), LOCF (a byte count and the
    # coordinates) per component, then endf
    at = data.index(b"\n") + 1
    tags = []
    while at + 4 <= len(data):
        tag = data[at:at + 4].decode("latin-1")
        tags.append(tag)
        at += 4
        if tag == "Attr":
            at += 4
        elif tag == "LOCF":
            at += 4 + int.from_bytes(data[at:at + 4], "big")
        elif tag != "comp":
            break
    if tags[-1:] != ["endf"] or set(tags[:-1]) - {"comp", "Attr", "LOCF"}:
        fail(name, "sections %s" % tags)
    elif tags[:-1] != ["comp", "Attr", "LOCF"] * max(1, int(rows_by_name[name]["components"])):
        fail(name, "sections %s" % tags)

for line in failures[:40]:
    print(line)
print("%d entries checked, %d failure(s)" % (len(pd_rows), len(failures)))
sys.exit(1 if failures else 0)
