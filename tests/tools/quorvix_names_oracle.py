#!/usr/bin/python3
"""The solver's zoo lists against Regina (Debian's regina-normal): every entry "NAME p q"
of ConwayFractions.txt and ConwayFractionsLinks.txt names the catalogue entry whose
HOMFLY polynomial, by Regina from the catalogue's PD code, is that of N(p/q) as the
workbench builds it ("*" after the name: of its mirror image; links under either
orientation of one component). The name table in the program is the knot list's source,
so this checks both.
Usage: quorvix_names_oracle.py PLEXORUM SOURCE_TREE"""
import csv
import os
import sys

import regina

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tangle_oracle as t  # noqa: E402  (reads PLEXORUM and SOURCE_TREE from the arguments)


def entries(path):
    with open(path) as f:
        lines = f.read().split("\n")
    count = int(lines[0])
    rows = [line.split() for line in lines[1:1 + count]]
    if len(rows) != count or any(len(r) != 3 for r in rows):
        t.fail("%s: the count does not match the entries" % path)
    return [(r[0], int(r[1]), int(r[2])) for r in rows]


def main():
    pd = {}
    with open(os.path.join(t.SRC, "tools", "catalogue", "catalogue-pd.csv")) as f:
        for row in csv.DictReader(f):
            if row["pd"]:
                pd[row["name"]] = regina.Link.fromPD(eval(row["pd"]))
    folder = os.path.join(t.SRC, "home", "utilities")
    cases = entries(os.path.join(folder, "ConwayFractions.txt")) + \
        entries(os.path.join(folder, "ConwayFractionsLinks.txt"))
    links = t.run_cases(["tangle (%d/%d)" % (p, q) for _, p, q in cases])
    checked = 0
    for (name, p, q), comps in zip(cases, links):
        if comps is None:
            t.fail("N(%d/%d): no link saved" % (p, q))
            continue
        star = name.endswith("*")
        base = name.rstrip("*")
        if base == "0.1":
            want = {str(regina.ExampleLink.unknot().homfly())}
        elif base not in pd:
            t.fail("%s: no PD code in the catalogue" % name)
            continue
        else:
            want = {t.mirror_poly(pd[base]) if star else str(pd[base].homfly())}
        ours = t.homflys(comps)
        if not want.intersection(ours):
            t.fail("%s = N(%d/%d): HOMFLY %s, the catalogue's %s" % (name, p, q, ours, sorted(want)))
        checked += 1
    print("%d zoo entries checked against Regina" % checked)
    sys.exit(1 if t.failures else 0)


main()
