#!/usr/bin/env python3
"""Writes the colour database home/resource/colours.txt from the X11 colour list.

    tools/make_colours.py [RGB_TXT] [OUTPUT]

RGB_TXT defaults to /usr/share/X11/rgb.txt (Debian package x11-common), OUTPUT to
home/resource/colours.txt beside this tool.

The X11 list spells most names twice ("alice blue" and "AliceBlue"); the program
joins a name's words and ignores case, so both spellings are one name. Each name is
written once, at the place of its first spelling, in the spelling with capitals when
there is one ("AliceBlue"), and its fields are separated by single blanks: the reader
splits at blanks only, a tab would become part of a word. A name given two different
values, or one the reader could never look up (beginning with a digit, "x" or "#",
or the word "random"), stops the tool.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_INPUT = "/usr/share/X11/rgb.txt"
DEFAULT_OUTPUT = os.path.normpath(os.path.join(HERE, "..", "home", "resource", "colours.txt"))

# Names other parts of the program and its documentation use; the tool refuses to
# write a database that lacks one of them.
REQUIRED = ["red", "green", "blue", "yellow", "white", "black", "grey", "gray", "orange",
            "purple", "cyan", "magenta", "Light Blue", "SaddleBrown", "SlateGray", "tan"]

LINE = re.compile(r"^\s*(\d+)\s+(\d+)\s+(\d+)\s+(\S.*?)\s*$")


def key_of(name):
    return "".join(name.split()).lower()


def read_x11(path):
    entries = {}  # key -> [values, spellings]
    order = []
    with open(path, encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("!") or not line.strip():
                continue
            m = LINE.match(line)
            if not m:
                sys.exit(f"{path}:{number}: not a colour line: {line.rstrip()}")
            values = tuple(int(v) for v in m.groups()[:3])
            if any(v > 255 for v in values):
                sys.exit(f"{path}:{number}: channel above 255")
            name = " ".join(m.group(4).split())
            key = key_of(name)
            if key[0] in "0123456789x#%" or key == "random":
                sys.exit(f"{path}:{number}: `{name}' could never be looked up")
            if key in entries:
                if entries[key][0] != values:
                    sys.exit(f"{path}:{number}: `{name}' given two values")
                entries[key][1].append(name)
            else:
                entries[key] = [values, [name]]
                order.append(key)
    return order, entries


def spelling(spellings):
    for s in spellings:
        if " " not in s and s != s.lower():
            return s
    return "".join(spellings[0].split())


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_INPUT
    target = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    order, entries = read_x11(source)
    missing = [n for n in REQUIRED if key_of(n) not in entries]
    if missing:
        sys.exit("missing colour names: " + ", ".join(missing))
    lines = [
        "% Colour names of Plexorum: red green blue (0..255) and the name.",
        "% A name's words are joined and case is ignored, so Light Blue, LightBlue and",
        "% lightblue are one name. Lines beginning with % are comments; a line may also",
        "% begin with a # colour (#rgb or #rrggbb) followed by the name.",
        "% Written by tools/make_colours.py from the X11 colour list (rgb.txt).",
    ]
    for key in order:
        (r, g, b), spellings = entries[key]
        lines.append(f"{r} {g} {b} {spelling(spellings)}")
    with open(target, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(order)} colours written to {target}")


if __name__ == "__main__":
    main()
