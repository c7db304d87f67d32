#!/usr/bin/python3
"""The shortest paths of our knot-distance constructor against networkx.

On a random distance matrix among table knots (slots 0-12 and 277-1503, all of them
knots), the constructor's shortest-path graph of random pairs must name the distance,
the number of knots on some shortest path and the number of edges between consecutive
levels of those paths that networkx finds; unconnected pairs must be refused.

Usage: check_shortest_paths.py RAVELSPAN SOURCE_DIR
"""
import os
import random
import re
import subprocess
import sys
import tempfile

import networkx as nx

SLOTS = 1504


def guard_number(source):
    text = open(os.path.join(source, "src/tangles/ravelspan_protocol.h")).read()
    return int(re.search(r"kRavelspanGuard = (\d+);", text).group(1))


def main():
    program, source = sys.argv[1], sys.argv[2]
    guard = guard_number(source)
    rng = random.Random(1504)
    knots = list(range(0, 13)) + list(range(277, SLOTS))
    graph = nx.Graph()
    graph.add_nodes_from(knots)
    for a in knots:
        for _ in range(2):
            b = rng.choice(knots)
            if a != b:
                graph.add_edge(a, b)
    # one knot on its own: no path reaches it
    graph.remove_edges_from(list(graph.edges(12)))
    bits = bytearray(SLOTS * SLOTS // 8)
    for a, b in graph.edges():
        for i in (a + SLOTS * b, b + SLOTS * a):
            bits[i // 8] |= 1 << (i % 8)
    failures = unconnected = 0
    with tempfile.TemporaryDirectory() as folder:
        matrix = os.path.join(folder, "tDistvalues3.dat")
        with open(matrix, "wb") as f:
            f.write(bits)
        pairs = [tuple(rng.sample(knots, 2)) for _ in range(60)] + [(12, 0), (300, 12)]
        for a, b in pairs:
            flags = 0x8 | 0x20 | 0x40 | 0x80
            argv = [program, os.path.join(folder, "base"), "0", str(guard), str(a), str(b), matrix, folder,
                    str(flags), "0", "0", "0"]
            out = subprocess.run(argv, capture_output=True, text=True, timeout=60).stdout
            if not nx.has_path(graph, a, b):
                if "non rat r found" not in out:
                    print("pair %d %d: not connected, yet no refusal" % (a, b))
                    failures += 1
                unconnected += 1
                continue
            da = nx.single_source_shortest_path_length(graph, a)
            db = nx.single_source_shortest_path_length(graph, b)
            d = da[b]
            on_path = {v for v in graph if v in da and v in db and da[v] + db[v] == d}
            edges = sum(1 for u, v in graph.edges() if u in on_path and v in on_path and abs(da[u] - da[v]) == 1)
            m = re.search(r'txt c -50 "Distance is (\d+)"', out)
            n = re.search(r'txt c -68 "Graph has (\d+) nodes and (\d+) edges?"', out)
            got = (int(m.group(1)), int(n.group(1)), int(n.group(2))) if m and n else None
            if got != (d, len(on_path), edges):
                print("pair %d %d: constructor %s, networkx %s" % (a, b, got, (d, len(on_path), edges)))
                failures += 1
    print("%d pairs checked (%d unconnected), %d failures" % (len(pairs), unconnected, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
