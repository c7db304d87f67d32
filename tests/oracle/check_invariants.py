#!/usr/bin/python3
"""Checks the crossing measures against an independent knot library (Regina's Python
module, from the Debian package regina-normal).

For every link (the committed fixtures and torus links), in three views (as built,
turned with `about`, turned again and briefly relaxed with `ago`), the program prints
its extended Gauss code, writhe, linking numbers and, for a knot, its determinant. The
Gauss code becomes a PD code for Regina; Regina's writhe must equal `writhe`, its
linking number the signed total of `lnknum`, and for a knot |V(t)| at sqrt(t) = i
(V the Jones polynomial) must equal `det`. The Whitehead link fixture must be what it
claims: two components, linking number 0, alternating with 5 crossings, and the Jones
polynomial of that link.

    check_invariants.py PLEXORUM SOURCE_FOLDER

Exit status 0 when everything agrees, 1 on a disagreement, 77 (skipped) without Regina.
"""
import os
import re
import subprocess
import sys
import tempfile

try:
    import regina
except ImportError:
    print("the Python module regina is missing (Debian package regina-normal): skipped")
    sys.exit(77)

LINKS = [
    ("torus 2 3", ["torus 2 3"]),
    ("torus 2 -3", ["torus 2 -3"]),
    ("torus 2 5", ["torus 2 5"]),
    ("torus 3 4", ["torus 3 4"]),
    ("torus 3 5", ["torus 3 5"]),
    ("torus 2 2", ["torus 2 2"]),
    ("torus 2 4", ["torus 2 4"]),
    ("torus 2 -6", ["torus 2 -6"]),
    ("torus 3 3", ["torus 3 3"]),
    ("figure-eight", ["load @FIXTURES@/figure_eight.k"]),
    ("5_2", ["load @FIXTURES@/knot_5_2.k"]),
    ("Borromean rings", ["load @FIXTURES@/borromean.k"]),
    ("Whitehead link", ["load @FIXTURES@/whitehead.k"]),
]

VIEWS = [
    ("as built", []),
    ("turned", ["about x 37", "about y 23"]),
    ("turned and relaxed", ["about x 37", "about y 23", "about z 11", "about x 71", "ago 30"]),
]

MARK = "@@"


def run_plexorum(binary, source, folder, lines):
    env = {
        "PATH": "/usr/local/bin:/usr/bin:/bin",
        "HOME": folder,
        "LC_ALL": "C",
        "PLEXORUM_HOME": os.path.join(source, "home"),
    }
    for v in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if v in os.environ:
            env[v] = os.environ[v]
    done = subprocess.run([binary, "-nographics"], input="\n".join(lines) + "\nexit force\n", capture_output=True,
                          text=True, cwd=folder, env=env, timeout=300)
    return done.stdout


def measures(output):
    """The text printed after each marker line, by marker."""
    found, current = {}, None
    for line in output.splitlines():
        line = re.sub(r"^(Plexorum> )+", "", line)
        if line.startswith(MARK):
            current = line[len(MARK):].strip()
            found[current] = []
        elif current is not None:
            found[current].append(line)
    return found


def pd_from_gauss(code):
    """PD code of an extended Gauss code, or None when a component has no crossing.

    Edges are numbered along the link from 1; the edge after a visit leaves it. Each
    crossing lists its edges counter-clockwise from the incoming under edge."""
    visits = []
    for part in code.split("|"):
        v = re.findall(r"([ab])(\d+)([+-])", part)
        if not v:
            return None
        visits.append(v)
    under, over, sign = {}, {}, {}
    base = 1
    for component in visits:
        m = len(component)
        for k, (role, number, s) in enumerate(component):
            incoming, outgoing = base + (k - 1) % m, base + k
            (over if role == "a" else under)[number] = (incoming, outgoing)
            sign[number] = 1 if s == "+" else -1
        base += m
    pd = []
    for number in sorted(sign, key=int):
        (u_in, u_out), (o_in, o_out) = under[number], over[number]
        pd.append([u_in, o_out, u_out, o_in] if sign[number] > 0 else [u_in, o_in, u_out, o_out])
    return pd


def jones_coefficients(link):
    """The Jones polynomial in sqrt(t) as {exponent: coefficient}."""
    p = link.jones()
    if p.isZero():
        return {}
    coefficients = {k: int(p[k].stringValue()) for k in range(p.minExp(), p.maxExp() + 1)}
    return {k: c for k, c in coefficients.items() if c != 0}


def determinant_from_jones(link):
    z = sum(c * (1j**(k % 4)) for k, c in jones_coefficients(link).items())
    return round(abs(z))


def check_whitehead(link, problems):
    name = "Whitehead link"
    if link.countComponents() != 2 or link.linking() != 0 or not link.isAlternating() or link.size() != 5:
        problems.append("%s: %d components, linking %d, alternating %s, %d crossings" %
                        (name, link.countComponents(), link.linking(), link.isAlternating(), link.size()))
        return
    # t^(-3/2) (-1 + t - 2t^2 + t^3 - 2t^4 + t^5), or its mirror image
    jones = jones_coefficients(link)
    want = {-3: -1, -1: 1, 1: -2, 3: 1, 5: -2, 7: 1}
    mirror = {-k: c for k, c in want.items()}
    if jones != want and jones != mirror:
        problems.append("%s: Jones polynomial %s" % (name, jones))


def main():
    binary, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    fixtures = os.path.join(source, "tests", "fixtures", "knots")
    problems, checked = [], 0
    with tempfile.TemporaryDirectory(prefix="pxoracle") as folder:
        for name, build in LINKS:
            for view, turns in VIEWS:
                lines = ["verbose = 0"] + [b.replace("@FIXTURES@", fixtures) for b in build] + turns
                lines += ["echo %sncomps" % MARK, "echo \\cnc"]
                for what in ("gauss", "writhe", "lnknum", "det"):
                    lines += ["echo %s%s" % (MARK, what), what]
                found = measures(run_plexorum(binary, source, folder, lines))
                label = "%s, %s" % (name, view)
                try:
                    components = int(found["ncomps"][0])
                    code = found["gauss"][0].strip()
                    writhe = int(re.search(r"writhe is (-?\d+)", "\n".join(found["writhe"])).group(1))
                    signed = int(re.search(r"total linking numbers are (-?\d+) \(signed\)",
                                           "\n".join(found["lnknum"])).group(1))
                except (KeyError, IndexError, AttributeError, ValueError):
                    problems.append("%s: unexpected output %r" % (label, found))
                    continue
                pd = pd_from_gauss(code)
                if pd is None:
                    print("%s: a component without crossings, not compared (%s)" % (label, code))
                    continue
                link = regina.Link.fromPD(pd)
                if link.countComponents() != components:
                    problems.append("%s: %d components in the code %s" % (label, link.countComponents(), code))
                    continue
                if link.writhe() != writhe:
                    problems.append("%s: writhe %d, the oracle %d (%s)" % (label, writhe, link.writhe(), code))
                if link.linking() != signed:
                    problems.append("%s: linking number %d, the oracle %d (%s)" % (label, signed, link.linking(), code))
                if components == 1:
                    det_lines = [l for l in found["det"] if re.fullmatch(r"\s*\d+\s*", l)]
                    det = int(det_lines[-1]) if det_lines else None
                    want = determinant_from_jones(link)
                    if det != want:
                        problems.append("%s: determinant %s, the oracle %d (%s)" % (label, det, want, code))
                if name == "Whitehead link" and view == "as built":
                    check_whitehead(link, problems)
                checked += 1
                print("%-40s %3d crossings  writhe %4d  linking %3d  ok" % (label, link.size(), writhe, signed))
    for p in problems:
        print("MISMATCH " + p)
    print("%d views compared, %d problems" % (checked, len(problems)))
    return 1 if problems or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
