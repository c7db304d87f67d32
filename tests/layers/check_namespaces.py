#!/usr/bin/env python3
"""Checks that each library's variables stand in the library's own namespace: every
mutable variable a header under src/<library>/ declares `extern` must be declared inside
`namespace <library>` (src/export's is `exports`, `export` being a keyword), so that
another library names it `render::knot_drawing_mode`. Constants (const, constexpr) and
the named parameters (namespace prm) stay where they are. Prints each one outside."""
import os
import re
import sys

from breaches import report
from check_writes import KEYWORDS, extern_declarations

# A library's namespace where its folder's name is a keyword.
NAMESPACE_OF = {"export": "exports"}
EXEMPT_NAMESPACES = {"prm"}


def mutable_names(decl):
    """Names of the variables one declaration (without `extern` and `;`) makes that are
    not constant; functions and constants yield nothing."""
    parts, depth, cur = [], 0, []
    for t in decl:
        if t in "([{<":
            depth += 1
        elif t in ")]}>":
            depth -= 1
        if t == "," and depth == 0:
            parts.append(cur)
            cur = []
        else:
            cur.append(t)
    parts.append(cur)
    first = parts[0]
    cut = min([first.index(s) for s in ("(", "=", "[", "{") if s in first] + [len(first)])
    stars = [k for k, t in enumerate(first[:cut]) if t == "*"]
    shared_const = "constexpr" in first or "const" in first[:stars[0] if stars else cut]
    names = []
    for part in parts:
        if "(" in part[:min([part.index(s) for s in ("=", "{") if s in part] + [len(part)])]:
            p = part.index("(")
            if p + 2 < len(part) and part[p + 1] == "*" and re.match(r"[A-Za-z_]", part[p + 2]):
                inner = part[p + 1:part.index(")", p) if ")" in part[p:] else len(part)]
                if "const" not in inner:
                    names.append(part[p + 2])  # a function pointer: a slot, a variable too
            continue  # a function
        cut = min([part.index(s) for s in ("=", "[", "{") if s in part] + [len(part)])
        ids = [k for k, t in enumerate(part[:cut]) if re.match(r"[A-Za-z_]\w*$", t) and t not in KEYWORDS]
        if not ids:
            continue
        k = ids[-1]
        stars = [j for j, t in enumerate(part[:k]) if t == "*"]
        const = "const" in part[stars[-1]:k] if stars else shared_const
        if not const and "constexpr" not in part:
            names.append(part[k])
    return names


def outside(text, namespace):
    """(line, name) of each mutable `extern` variable declared outside `namespace`."""
    found = []
    for spaces, line, decl in extern_declarations(text):
        if not (spaces and (spaces[0] == namespace or spaces[0] in EXEMPT_NAMESPACES)):
            found.extend((line, n) for n in mutable_names(decl))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    libraries = []
    with open(os.path.join(root, "tools", "layers.txt")) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words and words[0] not in ("uses", "program"):
                libraries.extend(words)
    composer = libraries[-1]  # the top layer (start-up, reset) is no library of variables
    breaches = []
    for lib in libraries[:-1] if composer == "app" else libraries:
        folder = os.path.join(root, "src", lib)
        if not os.path.isdir(folder):
            continue
        namespace = NAMESPACE_OF.get(lib, lib)
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".h"):
                continue
            with open(os.path.join(folder, name), errors="replace") as f:
                text = f.read()
            for line, var in outside(text, namespace):
                breaches.append("src/%s/%s:%d declares %s outside namespace %s" % (lib, name, line, var, namespace))
    report(breaches, "variable(s) outside their library's namespace: declare them in `namespace <library> { }`",
           "every library's variables stand in its own namespace")


if __name__ == "__main__":
    main()
