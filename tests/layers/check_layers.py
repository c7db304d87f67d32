#!/usr/bin/env python3
"""Checks that the libraries under src/ use each other only downwards, as tools/layers.txt
orders them: every include of another library's header and every library a CMakeLists.txt
links must lie on a lower line (or be named by a "uses" line). Prints each breach."""
import os
import re
import sys

from breaches import report

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
rank, uses, programs = {}, set(), set()
with open(os.path.join(root, "tools", "layers.txt")) as f:
    level = 0
    for line in f:
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "uses":
            if len(words) != 3:
                sys.exit("layers.txt: a uses line names a library and the one it uses: " + line.strip())
            uses.add((words[1], words[2]))
            continue
        if words[0] == "program":
            programs.update(words[1:])
            continue
        for w in words:
            if w in rank:
                sys.exit("layers.txt: %s is named twice" % w)
            rank[w] = level
        level += 1


# Siblings that use each other through "uses" lines must not form a circle: the linker
# would need the libraries of a circle over and over, and no order of them builds.
def uses_circle():
    graph = {}
    for user, used in uses:
        graph.setdefault(user, []).append(used)
    state = {}

    def visit(lib, path):
        state[lib] = 1
        for nxt in sorted(graph.get(lib, [])):
            if state.get(nxt) == 1:
                return path + [lib, nxt]
            if nxt not in state:
                found = visit(nxt, path + [lib])
                if found:
                    return found
        state[lib] = 2
        return None

    for lib in sorted(graph):
        if lib not in state:
            found = visit(lib, [])
            if found:
                start = found.index(found[-1])
                return found[start:]
    return None


circle = uses_circle()
if circle:
    sys.exit("layers.txt: the uses lines form a circle: " + " -> ".join(circle))


def allowed(user, used):
    return used == user or rank[used] < rank[user] or (user, used) in uses


# The top layer composes the others: it links every library, whatever it includes.
top = max(rank, key=lambda lib: rank[lib])
breaches = []
src = os.path.join(root, "src")
for sub in sorted(os.listdir(src)):
    folder = os.path.join(src, sub)
    if not os.path.isdir(folder):
        continue
    if sub in programs:
        # a stand-alone program: no library's header, no library linked
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            with open(path, errors="replace") as f:
                text = f.read()
            for lib in sorted(set(re.findall(r'#\s*include\s*"([a-z0-9_]+)/', text)) & set(rank)):
                breaches.append("src/%s/%s includes a header of %s (a program uses no library)" % (sub, name, lib))
            if name == "CMakeLists.txt":
                for m in re.finditer(r"target_link_libraries\s*\(([^)]*)\)", text):
                    for lib in sorted(set(re.findall(r"\bpx_([a-z0-9_]+)", m.group(1))) & set(rank)):
                        breaches.append("src/%s/CMakeLists.txt links px_%s (a program uses no library)" % (sub, lib))
        continue
    if sub not in rank:
        breaches.append("src/%s: not in tools/layers.txt" % sub)
        continue
    included, linked = set(), set()
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        with open(path, errors="replace") as f:
            text = f.read()
        if name == "CMakeLists.txt":
            for m in re.finditer(r"target_link_libraries\s*\(([^)]*)\)", text):
                for lib in re.findall(r"\bpx_([a-z0-9_]+)", m.group(1)):
                    if lib in rank and lib != sub:
                        linked.add(lib)
                        if not allowed(sub, lib):
                            breaches.append("src/%s/CMakeLists.txt links px_%s" % (sub, lib))
            continue
        for n, line in enumerate(text.splitlines(), 1):
            m = re.match(r'\s*#\s*include\s*"([a-z0-9_]+)/', line)
            if not m or m.group(1) not in rank or m.group(1) == sub:
                continue
            included.add(m.group(1))
            if not allowed(sub, m.group(1)):
                breaches.append("src/%s/%s:%d includes %s" % (sub, name, n, line.split('"')[1]))
    # each library links exactly the libraries whose headers it includes
    wanted = set(rank) - {sub} if sub == top else included
    for lib in sorted(wanted - linked):
        breaches.append("src/%s/CMakeLists.txt does not link px_%s, which it uses" % (sub, lib))
    for lib in sorted(linked - wanted):
        breaches.append("src/%s/CMakeLists.txt links px_%s, which it does not use" % (sub, lib))

main = os.path.join(src, "main.cpp")
if os.path.exists(main):
    for n, line in enumerate(open(main), 1):
        m = re.match(r'\s*#\s*include\s*"([a-z0-9_]+)/', line)
        if m and m.group(1) != "app":
            breaches.append("src/main.cpp:%d includes %s (main uses app only)" % (n, line.split('"')[1]))

report(breaches, "include(s) or link(s) against the layer order of tools/layers.txt",
       "every library uses only the layers below it")
