#!/usr/bin/env python3
"""Writes the window-layout scripts of the known screen sizes into the home folder.

Each script restates, as `resize` lines in the order `winfo` writes them (command
window, control panel, view window), the geometry the window openers give the three
separate windows on a screen of that size, so that reading it after start-up puts the
windows where a fresh start would. Run from the repository root:

    tools/make_layout_scripts.py [--check]

With --check nothing is written; the status is 1 when a script differs.
"""
import pathlib
import sys

SIZES = [(1440, 900), (1680, 1050), (1728, 1117), (1920, 1080), (2720, 1024), (3120, 1050), (3120, 1950)]


def layout(W, H):
    """(name, width, height, x, y) of the command window, control panel and view window."""
    S = min((H - 1) * 827 // 1024, 827)
    if (W, H) == (1440, 900):
        view = (4, 44, 800, 800)
    elif H > 776:
        view = (0, 15, S, S)
    else:
        view = (4, 44, 619, 619)
    panel_x_limit, command_y_limit = S + 108, S + 175

    if (W, H) == (1440, 900):
        px, pw, ph = 813, 344, 663
    elif H <= 776:
        px, pw, ph = 633, 283, 545
    else:
        pw = 429 if W - 1 > 1282 else (W - 1) * 429 // 1280
        ph = pw * 827 // 429
        px = min(W - 1 - pw - 8, panel_x_limit)
    if pw >= 429 or ph >= 826:
        pw, ph = 428, 825
    panel = (px, 15, pw, ph)

    if (W, H) == (1440, 900):
        command = (813, 731, 616, 128)
    elif H > 776:
        command = (0, min(H - 1 - 234, command_y_limit), min(W - 1, 1279) - 8, 126)
    else:
        command = (633, 600, 648, 126)
    return [("command", command), ("cpanel", panel), ("view", view)]


def script(W, H):
    return "".join("resize %s %d %d %d %d\n" % (name, w, h, x, y) for name, (x, y, w, h) in layout(W, H))


def main():
    check = "--check" in sys.argv[1:]
    home = pathlib.Path(__file__).resolve().parent.parent / "home"
    differ = 0
    for W, H in SIZES:
        path = home / ("%dx%d.pxs" % (W, H))
        text = script(W, H)
        if check:
            if not path.exists() or path.read_text() != text:
                print("%s differs from its layout" % path)
                differ = 1
        else:
            path.write_text(text)
    return differ


if __name__ == "__main__":
    sys.exit(main())
