#!/usr/bin/env python3
"""Builds a demo lesson (.dem, code page 866) from its readable source.

Source lines (UTF-8):
  # ...                 a comment, copied (159 bytes at most)
  # quoted: ...         a quoted number's check (tests/e2e/quoted_numbers.py),
                        not copied
  #!language en|ru      the lesson's language, copied
  keys <Enter> r ...    keys as the headless key scripts name them; plain
                        words are typed as their characters
  pause N               the next key waits N extra delay units (1..7)
  text [ROW COL SCHEME WAIT]   a text explanation window; its lines follow,
  graph [TOP LEFT - WAIT]      a graphics one; both end with a line "end"
Within window lines, [[word]] is highlighted.

usage: make_lesson.py SOURCE.txt OUT.dem
"""
import sys

NAMED = {"Enter": 13, "Esc": 27, "Tab": 9, "Space": 32, "Bksp": 8, "Ctrl+Enter": 10,
         "Up": 328, "Down": 336, "Left": 331, "Right": 333, "Home": 327, "End": 335,
         "PgUp": 329, "PgDn": 337, "Ins": 338, "Del": 339, "lt": ord("<")}
for n in range(1, 11):
    NAMED["F%d" % n] = 256 + 0x3A + n
    NAMED["Ctrl+F%d" % n] = 256 + 0x5D + n
    NAMED["Alt+F%d" % n] = 256 + 0x67 + n
ALT = "qwertyuiop" + "asdfghjkl" + "zxcvbnm"
ALT_SCAN = list(range(0x10, 0x1A)) + list(range(0x1E, 0x27)) + list(range(0x2C, 0x33))
for ch, sc in zip(ALT, ALT_SCAN):
    NAMED["Alt+" + ch.upper()] = 256 + sc


def key_codes(words):
    for w in words:
        if w.startswith("<") and w.endswith(">") and len(w) > 2:
            name = w[1:-1]
            if name.startswith("key:"):
                yield int(name[4:]), w
            else:
                yield NAMED[name], w
        else:
            for ch in w:
                yield ch.encode("cp866")[0], ch


def main(src, out):
    lines = open(src, encoding="utf-8").read().split("\n")
    res, extra, i = [], 0, 0
    while i < len(lines):
        line = lines[i]
        i += 1
        word = line.split(maxsplit=1)
        if not word:
            continue
        if line.startswith("# quoted:"):
            continue  # for the check of quoted numbers only, not for the player
        elif line.startswith("#"):
            # The player reads lines of up to 159 bytes; the rest of a longer
            # one would be read as commands.
            if len(line.encode("cp866")) > 159:
                sys.exit("%s:%d: a comment longer than 159 bytes" % (src, i))
            res.append(line)
        elif word[0] == "keys":
            for code, name in key_codes(word[1].split() if len(word) > 1 else []):
                res.append("%4x   # %s" % (code | extra << 12, name))
                extra = 0
        elif word[0] == "pause":
            extra = int(word[1])
            if not 1 <= extra <= 7:  # bit 15 of a command word means "no key"
                sys.exit("%s:%d: pause takes 1 to 7 units" % (src, i))
        elif word[0] in ("text", "graph"):
            cmd = 0x400 if word[0] == "text" else 0x800
            res.append("%x %s" % (cmd, word[1] if len(word) > 1 else ""))
            while lines[i].strip() != "end":
                res.append(lines[i].replace("[[", "\u2584").replace("]]", "\u2584"))
                i += 1
            i += 1
            res.append("EOC")
        else:
            sys.exit("%s:%d: what is %r?" % (src, i, line))
    open(out, "wb").write(("\n".join(res) + "\n").encode("cp866"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
