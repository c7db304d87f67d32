#!/usr/bin/env python3
"""Writes home/utilities/help/WORD.txt, the file `help WORD` shows, for every section of
home/doc/Help.txt (sections are divided by "---" lines; a section's first line is its
word). Help.txt is the one source: run this again after changing it. With --check
nothing is written and the exit status says whether the files match Help.txt."""
import os
import sys

args = [a for a in sys.argv[1:] if a != "--check"]
check = "--check" in sys.argv[1:]
root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
source = os.path.join(root, "home", "doc", "Help.txt")
folder = os.path.join(root, "home", "utilities", "help")


def sections(text):
    out, lines = {}, []
    for line in text.split("\n"):
        if line == "---":
            if lines:
                out.setdefault(lines[0], "\n".join(lines) + "\n")
            lines = []
        elif line or lines:
            lines.append(line)
    if lines and any(lines):
        while lines and not lines[-1]:
            lines.pop()
        out.setdefault(lines[0], "\n".join(lines) + "\n")
    return out


def usable(word):
    # a word the help command can name: no folder parts, no hidden files
    return word and "/" not in word and ".." not in word and not word.startswith(".") and " " not in word


wanted = {w: t for w, t in sections(open(source).read()).items() if usable(w)}
present = {f[:-4] for f in os.listdir(folder) if f.endswith(".txt")} if os.path.isdir(folder) else set()
if check:
    wrong = sorted(w for w in wanted if w not in present or open(os.path.join(folder, w + ".txt")).read() != wanted[w])
    extra = sorted(present - set(wanted))
    if wrong or extra:
        for w in wrong[:20]:
            print(f"help/{w}.txt differs from its section in home/doc/Help.txt (or is missing)")
        for w in extra[:20]:
            print(f"help/{w}.txt has no section in home/doc/Help.txt")
        print("regenerate the files with: python3 tools/make_help_files.py")
        sys.exit(1)
    sys.exit(0)
os.makedirs(folder, exist_ok=True)
for w in present - set(wanted):
    os.remove(os.path.join(folder, w + ".txt"))
for w, t in wanted.items():
    path = os.path.join(folder, w + ".txt")
    if not os.path.exists(path) or open(path).read() != t:
        open(path, "w").write(t)
print(f"{len(wanted)} help files in {folder}")
