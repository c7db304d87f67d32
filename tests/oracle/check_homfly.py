#!/usr/bin/python3
"""Checks `homfly` (three conventions, both routes), `id` and the identification table against
Regina, an independent topology package.

Every catalogue entry and the torus links `torus P Q` (P from 2 to 4, 2 <= |Q| <= 7, and
`torus 5 6`) are looked at as loaded and turned (`about x 60`, `about y 40`: another diagram of
the same link). From each diagram's `gauss` code the test builds the PD code (each crossing's
edges counter-clockwise from the incoming under edge), and Regina's homflyAZ() and homflyLM()
of it (with every unknotted component without crossings multiplied in) must equal what
`homfly az`, `homfly mm` and, with a = v^-1, `homfly` print; for the catalogue knots the legacy
route must print the same as the Lua route. `id` must name every catalogue entry as itself (or
as itself and its pair). Last, each table entry's polynomials are those Regina gives for the
entry's orientation classes and their mirror images.

    check_homfly.py PLEXORUM SOURCE_DIR

Debian's /usr/bin/python3 runs it (Regina's module, package regina-normal, lives there). A
plexorum process may run for PLEXORUM_ORACLE_HOMFLY_SECONDS (default 300) seconds.
"""
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import regina

plexorum, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
home = os.path.join(source, "home")
RUN_SECONDS = float(os.environ.get("PLEXORUM_ORACLE_HOMFLY_SECONDS", "300"))
SHARES = 3
MARK = "@@homfly"

spec = importlib.util.spec_from_file_location("table_maker",
                                              os.path.join(source, "tools", "make_identification_table.py"))
table_maker = importlib.util.module_from_spec(spec)
spec.loader.exec_module(table_maker)


# ---- two-variable Laurent polynomials as {(e1, e2): coefficient}

def multiply(p, q):
    out = {}
    for (a, b), c in p.items():
        for (d, e), f in q.items():
            out[(a + d, b + e)] = out.get((a + d, b + e), 0) + c * f
    return {k: c for k, c in out.items() if c}


def parse_ours(text, first, second):
    """Our polynomial text ("v^-2*z^2 + 2*v^-2 - v^-4") in the variables first, second."""
    text = text.strip()
    if text == "0":
        return {}
    if not re.fullmatch(r"-?[0-9a-z^*\- +]+", text):
        raise ValueError("not a polynomial: %r" % text)
    out = {}
    for sign, term in re.findall(r"(^-|\s[+-]\s|^)([^ ]+)", text):
        coefficient = -1 if sign.strip() == "-" else 1
        exponents = [0, 0]
        for factor in term.split("*"):
            m = re.fullmatch(r"([a-z])(?:\^(-?\d+))?", factor)
            if m:
                exponents[[first, second].index(m.group(1))] += int(m.group(2) or 1)
            else:
                coefficient *= int(factor)
        out[tuple(exponents)] = out.get(tuple(exponents), 0) + coefficient
    return {k: c for k, c in out.items() if c}


def parse_regina(poly):
    """Regina's Laurent2 through its text in x and y ("x^-2 y^2 + 2 x^-2 - x^-4")."""
    text = poly.str("x", "y") if hasattr(poly, "str") else str(poly)
    text = text.replace(" ", "")
    if text == "0":
        return {}
    out = {}
    for sign, coefficient, body in re.findall(r"([+-]?)(\d*)((?:[xy](?:\^-?\d+)?)*)", text):
        if not coefficient and not body:
            continue
        c = int(coefficient) if coefficient else 1
        if sign == "-":
            c = -c
        e = [0, 0]
        for var, exp in re.findall(r"([xy])(?:\^(-?\d+))?", body):
            e["xy".index(var)] += int(exp) if exp else 1
        out[tuple(e)] = out.get(tuple(e), 0) + c
    return {k: c for k, c in out.items() if c}


# the split unknotted component of each convention: (a - a^-1)/z, -(l + l^-1)/m
UNKNOT_AZ = {(1, -1): 1, (-1, -1): -1}
UNKNOT_LM = {(1, -1): -1, (-1, -1): -1}


def pd_of(gauss):
    """The PD code of a Gauss code and its number of components without crossings."""
    comps = [[(n, kind == "a", 1 if s == "+" else -1) for kind, n, s in re.findall(r"([ab])(\d+)([+-])", t)]
             for t in gauss.split("|")]
    ends, signs, label = {}, {}, 0
    for visits in comps:
        n = len(visits)
        for i, (crossing, over, sign) in enumerate(visits):
            ends[(int(crossing), over)] = (label + (i - 1) % n + 1, label + i + 1)
            signs[int(crossing)] = sign
        label += n
    pd = []
    for crossing in sorted(signs):
        u_in, u_out = ends[(crossing, False)]
        o_in, o_out = ends[(crossing, True)]
        pd.append([u_in, o_out, u_out, o_in] if signs[crossing] > 0 else [u_in, o_in, u_out, o_out])
    return pd, sum(1 for v in comps if not v)


def regina_homfly(gauss):
    """(AZ, LM) of the diagram, unknotted components multiplied in."""
    pd, unknots = pd_of(gauss)
    if pd:
        link = regina.Link.fromPD(pd)
        az, lm = parse_regina(link.homflyAZ()), parse_regina(link.homflyLM())
    else:
        az, lm, unknots = {(0, 0): 1}, {(0, 0): 1}, unknots - 1
    for _ in range(unknots):
        az, lm = multiply(az, UNKNOT_AZ), multiply(lm, UNKNOT_LM)
    return az, lm


def az_to_vz(az):
    return {(-a, z): c for (a, z), c in az.items()}


# ---- the cases and what plexorum prints for them

def catalogue_cases():
    return [("load %s" % name, name) for name in table_maker.catalogue_names()]


def torus_cases():
    cases = [("torus %d %d" % (p, q), None) for p in range(2, 5) for q in range(-7, 8) if abs(q) >= 2]
    return cases + [("torus 5 6", None)]


LUA_COMMANDS = ["gauss", "homfly", "homfly az", "homfly mm"]
LEGACY_COMMANDS = ["homfly legacy", "homfly", "homfly legacy"]


def commands_for(name):
    commands = list(LUA_COMMANDS)
    if name and not name.startswith("0.") and name.count(".") == 1:
        commands += LEGACY_COMMANDS
    if name:
        commands.append("id")
    return commands


def script_of(cases):
    lines = []
    for k, (load, name) in enumerate(cases):
        for view, moves in (("as loaded", []), ("turned", ["about x 60", "about y 40"])):
            lines.append(load)
            lines.extend(moves)
            for j, c in enumerate(commands_for(name)):
                lines.append("echo %s %d %s %d" % (MARK, k, view.replace(" ", "_"), j))
                lines.append(c)
    return "\n".join(lines) + "\nexit\n"


def run_share(cases):
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LC_ALL": "C", "PLEXORUM_HOME": home}
    for v in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if v in os.environ:
            env[v] = os.environ[v]
    with tempfile.TemporaryDirectory() as folder:
        env["HOME"] = folder
        proc = subprocess.run([plexorum, "-nographics", "-stdin"], input=script_of(cases), capture_output=True,
                              text=True, cwd=folder, env=env, timeout=RUN_SECONDS)
    blocks = {}
    key = None
    for line in proc.stdout.replace("Plexorum> ", "").split("\n"):
        if line.startswith(MARK + " "):
            _, k, view, j = line.split(" ")
            key = (int(k), view.replace("_", " "), int(j))
            blocks[key] = []
        elif key is not None and line and line != "echo":
            blocks[key].append(line)
    return blocks


def check_cases(cases):
    failures = []
    blocks = run_share(cases)
    for k, (load, name) in enumerate(cases):
        for view in ("as loaded", "turned"):
            where = "%s (%s)" % (name or load, view)

            commands = commands_for(name)

            def out(command, occurrence=0):
                found = [j for j, c in enumerate(commands) if c == command]
                lines = blocks.get((k, view, found[occurrence]), []) if len(found) > occurrence else []
                return lines[0] if lines else ""
            gauss = out("gauss")
            try:
                az, lm = regina_homfly(gauss)
            except Exception as e:
                failures.append("%s: Regina on %r: %s" % (where, gauss, e))
                continue
            expected = {"homfly az": (az, "a", "z"), "homfly mm": (lm, "l", "m"), "homfly": (az_to_vz(az), "v", "z")}
            for command, (poly, first, second) in expected.items():
                text = out(command)
                try:
                    ours = parse_ours(text, first, second)
                except ValueError as e:
                    failures.append("%s: %s: %s" % (where, command, e))
                    continue
                if ours != poly:
                    failures.append("%s: %s printed %r, Regina %r" % (where, command, text, poly))
            if "homfly legacy" in commands:
                text = out("homfly", 1)
                try:
                    if parse_ours(text, "v", "z") != az_to_vz(az):
                        failures.append("%s: the legacy route printed %r" % (where, text))
                except ValueError as e:
                    failures.append("%s: the legacy route: %s" % (where, e))
            if name:
                answer = out("id")
                names = answer[len("identified as "):].split(" or ") if answer.startswith("identified as ") else []
                if name not in names:
                    failures.append("%s: id printed %r" % (where, answer))
    return failures


def table_entries():
    path = os.path.join(home, "resource", "Lua", "px_identification_table.lua")
    text = open(path).read()
    rows = re.findall(r'\{name = "([^"]+)", components = (\d+),\s*polynomials = \{([^}]*)\},\s*'
                      r'mirrors = \{([^}]*)\}\}', text)
    return {name: (int(c), re.findall(r'"([^"]*)"', p), re.findall(r'"([^"]*)"', m)) for name, c, p, m in rows}


def check_table(gauss_codes):
    failures = []
    table = table_entries()
    names = table_maker.catalogue_names()
    if sorted(table) != sorted(names):
        failures.append("the table names %d entries, the catalogue has %d" % (len(table), len(names)))
    for name in names:
        if name not in table:
            continue
        comps = table_maker.parse(gauss_codes[name])
        n = len(comps)
        classes = []
        for mask in range(1 << (n - 1)):
            which = {k for k in range(1, n) if mask & (1 << (k - 1))}
            classes.append(table_maker.reversed_components(comps, which))
        want = [az_to_vz(regina_homfly(table_maker.text(c))[0]) for c in classes]
        want_m = [az_to_vz(regina_homfly(table_maker.text(table_maker.mirrored(c)))[0]) for c in classes]
        components, polys, mirrors = table[name]
        got = [parse_ours(p, "v", "z") for p in polys]
        got_m = [parse_ours(p, "v", "z") for p in mirrors]
        if components != n:
            failures.append("table %s: %d components, the code has %d" % (name, components, n))
        for label, w, g in (("polynomials", want, got), ("mirrors", want_m, got_m)):
            if {frozenset(x.items()) for x in w} != {frozenset(x.items()) for x in g}:
                failures.append("table %s: %s differ from Regina's" % (name, label))
    return failures


def main():
    cases = catalogue_cases() + torus_cases()
    shares = [cases[i::SHARES] for i in range(SHARES)]
    with ThreadPoolExecutor(SHARES) as pool:
        results = list(pool.map(check_cases, shares))
    failures = [f for r in results for f in r]
    # the catalogue's own codes, for the table
    catalogue = catalogue_cases()
    codes = dict(zip([n for _, n in catalogue], table_maker.gauss_codes(plexorum, [n for _, n in catalogue])))
    failures += check_table(codes)
    for f in failures[:50]:
        print(f)
    print("%d cases in two views, %d table entries; %d failures" % (len(cases), len(codes), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
