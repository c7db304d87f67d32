#!/usr/bin/env python3
"""Checks the knot catalogue of a home against the project's own copy of the catalogue tables.

One `plexorum -nographics` run loads every entry by number and prints its component count,
crossing number, alphabetic DT code and linking numbers; every answer is compared with what
the PD and DT codes of the tables give: the load line, `param ncomps`, `xing` equal to the
table's crossings, the DT letters split by "|" per component, and the pairwise linking numbers,
self-writhes, totals and writhe from the PD signs. The home's basic folder must hold exactly
the catalogue's names.

    check_catalogue.py PLEXORUM SOURCE_DIR [HOME]
"""
import csv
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
    edges = 2 * len(pd)
    component = [0] * (edges + 2)
    # labels are contiguous along a component: a new one starts where a label is not joined to
    # the next one by a passage
    joined = set()
    for a, b, c, d in pd:
        joined.update({(a, c), (c, a), (b, d), (d, b)})
    k = 0
    for label in range(1, edges + 1):
        component[label] = k
        if label < edges and (label, label + 1) not in joined:
            k += 1
    first = {}
    last = {}
    for label in range(1, edges + 1):
        first.setdefault(component[label], label)
        last[component[label]] = label
    matrix = [[0] * comps for _ in range(comps)]
    for i, (a, b, c, d) in enumerate(pd):
        comp = component[b]
        size = last[comp] - first[comp] + 1

        def follows(x, y):
            return y == (first[comp] if x == last[comp] else x + 1)

        if size == 2:
            # the component's under passage elsewhere decides
            under_out = [q[2] for j, q in enumerate(pd) if j != i and component[q[0]] == comp]
            positive = under_out[0] == d
        else:
            positive = follows(d, b)
        sign = 1 if positive else -1
        p, q = sorted((component[a], component[b]))
        matrix[p][q] += sign
    for p in range(comps):
        for q in range(p + 1, comps):
            matrix[p][q] //= 2
    return matrix


script = ["dowker convention -", "dowker -alpha 1"]
for row in pd_rows:
    script += ["knot number %s" % row["number"], "param ncomps", "xing", "dowker", "lnknum"]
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
    got = block[4:4 + len(expected)]
    if got != expected:
        fail(name, "linking numbers\n%s\nexpected\n%s" % ("\n".join(got), "\n".join(expected)))

basic = os.path.join(home, "basic")
names = {row["name"] for row in pd_rows}
present = set(os.listdir(basic)) if os.path.isdir(basic) else set()
if present != names:
    fail("basic", "missing %s, extra %s" % (sorted(names - present)[:10], sorted(present - names)[:10]))
for name in sorted(names & present):
    with open(os.path.join(basic, name), "rb") as f:
        if not f.read(12) == b"Plexorum 1.0":
            fail(name, "not a sectioned knot file")

for line in failures[:40]:
    print(line)
print("%d entries checked, %d failure(s)" % (len(pd_rows), len(failures)))
sys.exit(1 if failures else 0)
