#!/usr/bin/env python3
"""Reads a `tmux capture-pane -e -p` dump (cells with SGR colours) and checks
what a user would see of its texts.

  pane_cells.py unreadable FILE   prints every row whose letters or digits are
                                  drawn in their own background colour (exit 1)
  pane_cells.py text FILE         prints the rows as plain text
"""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESC = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|[()][A-Z0-9]|.)")


def apply_sgr(params, fg, bg):
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg = "default-fg", "default-bg"
        elif 30 <= c <= 37:
            fg = ("ansi", c - 30)
        elif 90 <= c <= 97:
            fg = ("ansi", c - 90 + 8)
        elif 40 <= c <= 47:
            bg = ("ansi", c - 40)
        elif 100 <= c <= 107:
            bg = ("ansi", c - 100 + 8)
        elif c == 39:
            fg = "default-fg"
        elif c == 49:
            bg = "default-bg"
        elif c in (38, 48) and i + 1 < len(codes):
            if codes[i + 1] == 5 and i + 2 < len(codes):
                colour = ("256", codes[i + 2])
                i += 2
            elif codes[i + 1] == 2 and i + 4 < len(codes):
                colour = ("rgb",) + tuple(codes[i + 2:i + 5])
                i += 4
            else:
                colour = None
            if colour:
                fg, bg = (colour, bg) if c == 38 else (fg, colour)
        i += 1
    return fg, bg


def same(fg, bg):
    """The same colour on screen: a 16-colour index and its 256-colour form
    count alike; the terminal's default black background is ANSI 0."""
    norm = lambda c: ("ansi", 0) if c == "default-bg" else (("ansi", c[1]) if c[0] == "256" and c[1] < 16 else c)
    return fg != "default-fg" and norm(fg) == norm(bg)


def cells(path):
    rows = []
    fg, bg = "default-fg", "default-bg"
    for line in open(path, encoding="utf-8", errors="replace").read().split("\n"):
        row = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                fg, bg = apply_sgr(m.group(1), fg, bg)
                pos = m.end()
                continue
            m = OTHER_ESC.match(line, pos)
            if m and line[pos] == "\x1b":
                pos = m.end()
                continue
            row.append((line[pos], fg, bg))
            pos += 1
        rows.append(row)
    return rows


def main():
    mode, path = sys.argv[1], sys.argv[2]
    rows = cells(path)
    if mode == "text":
        for r in rows:
            print("".join(c for c, _, _ in r))
        return 0
    bad = 0
    for n, r in enumerate(rows):
        hidden = [i for i, (ch, fg, bg) in enumerate(r) if ch.isalnum() and same(fg, bg)]
        if hidden:
            bad += 1
            text = "".join(c for c, _, _ in r)
            marks = "".join("^" if i in hidden else " " for i in range(len(r)))
            print(f"row {n + 1}: {text}\n        {marks.rstrip()}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
