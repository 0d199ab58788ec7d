#!/usr/bin/env python3
"""Every number a help page or a lesson quotes as a result of the program is
checked against the program's batch mode, so that a page cannot drift from
what the screen shows.

A quoted result is marked in its source by a line before the text that quotes
it (help sources: "@# quoted: ...", lesson sources: "# quoted: ..."):

    quoted: INVESTIGATION BATCH-OPTIONS... | EXPR=VALUE ...

INVESTIGATION is eigens, harmonics, dynamics or resonances; the options are
the batch options (--variant=mech:1 --range=0.05:0.4:8 ...). Each EXPR=VALUE
is an expression over the CSV columns of one row (row 0 unless EXPR ends in
@ROW), with at(ROW, 'column'), rows (the number of rows) and the math module's
functions; VALUE is the number as the text prints it. The check passes when
the expression lies within half a unit of VALUE's last digit, and VALUE
stands in the text after the marker (up to the next marker, topic or
explanation window's end; markers on consecutive lines share that text): changing either the text or the program fails.

Lessons are also rebuilt from their sources and compared with the shipped
.dem files.

usage: quoted_numbers.py VIBE DATA-DIR [SOURCE...]
"""
import csv
import io
import math
import os
import re
import subprocess
import sys
import tempfile

MARK = re.compile(r"^(?:@#|#)\s*quoted:\s*(.*)$")
STOP = re.compile(r"^(?:@topic|@#\s*quoted:|#\s*quoted:|end\s*$)")


def tolerance(value):
    digits = value.split(".")[1] if "." in value else ""
    digits = re.sub(r"[eE].*", "", digits)
    exp = int(value.lower().split("e")[1]) if "e" in value.lower() else 0
    return 0.5 * 10.0 ** (exp - len(digits)) * 1.0001 + 1e-12


def run_batch(vibe, data, investigation, options, cache):
    key = (investigation, tuple(options))
    if key not in cache:
        out = subprocess.run([vibe, "--batch=" + investigation, "--data=" + data] + options,
                             capture_output=True, text=True, timeout=60)
        if out.returncode != 0:
            cache[key] = "status %d: %s" % (out.returncode, out.stderr.strip())
        else:
            cache[key] = list(csv.DictReader(io.StringIO(out.stdout)))
    return cache[key]


def value_of(expr, rows):
    row = 0
    if "@" in expr:
        expr, at_row = expr.rsplit("@", 1)
        row = int(at_row)
    names = {k: v for k, v in vars(math).items() if not k.startswith("_")}

    def at(k, column):
        return float(rows[k][column])

    names.update(at=at, rows=len(rows))
    for column, text in rows[row].items():
        try:
            names[column] = float(text)
        except (TypeError, ValueError):
            names[column] = text
    names["__builtins__"] = {"abs": abs, "max": max, "min": min, "range": range}
    return eval(expr, names)  # one namespace, so that generator expressions see the columns


def in_text(value, text):
    return re.search(r"(?<![\d.])" + re.escape(value) + r"(?![\d])", text) is not None


def check_source(vibe, data, path, cache):
    lines = open(path, encoding="utf-8").read().split("\n")
    failures, count = [], 0
    for i, line in enumerate(lines):
        m = MARK.match(line)
        if not m:
            continue
        where = "%s:%d" % (os.path.basename(path), i + 1)
        run, _, expected = m.group(1).partition("|")
        words = run.split()
        if not words or not expected.split():
            failures.append(where + ": a marker without an investigation or values")
            continue
        # Markers that follow each other share the text after the last one.
        text, started = [], False
        for follow in lines[i + 1:]:
            if MARK.match(follow) and not started:
                continue
            started = True
            if STOP.match(follow):
                break
            text.append(follow)
        text = "\n".join(text)
        rows = run_batch(vibe, data, words[0], words[1:], cache)
        if isinstance(rows, str) or not rows:
            failures.append("%s: the run %s gave %s" % (where, run.strip(), rows or "no rows"))
            continue
        for item in expected.split():
            expr, _, value = item.rpartition("=")
            count += 1
            try:
                got = value_of(expr, rows)
            except Exception as e:  # a marker that names no column is a fault of the marker
                failures.append("%s: %s: %r" % (where, expr, e))
                continue
            if not abs(got - float(value)) <= tolerance(value):
                failures.append("%s: %s is %.9g, the text says %s" % (where, expr, got, value))
            if not in_text(value, text):
                failures.append("%s: %s is not in the text after the marker" % (where, value))
    return failures, count


def check_lessons(data):
    failures = []
    tool = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "make_lesson.py")
    src_dir = os.path.join(data, "lessons")
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(os.listdir(src_dir)):
            if not name.endswith(".txt"):
                continue
            out = os.path.join(tmp, name[:-4] + ".dem")
            subprocess.run([sys.executable, tool, os.path.join(src_dir, name), out], check=True)
            shipped = os.path.join(data, name[:-4] + ".dem")
            if not os.path.exists(shipped) or open(out, "rb").read() != open(shipped, "rb").read():
                failures.append("%s: the shipped .dem is not built from its source" % name)
        # The player reads lines of 159 bytes: a longer comment would go on as
        # commands, so the builder refuses one and leaves the markers out.
        src = os.path.join(tmp, "long.txt")
        open(src, "w").write("# " + "x" * 170 + "\n# quoted: eigens | r1_1=1\nkeys a\n")
        refused = subprocess.run([sys.executable, tool, src, os.path.join(tmp, "long.dem")],
                                 capture_output=True).returncode != 0
        open(src, "w").write("# quoted: eigens --variant=mech:1 | r1_1=1\nkeys a\n")
        subprocess.run([sys.executable, tool, src, os.path.join(tmp, "marker.dem")], check=True)
        if not refused:
            failures.append("make_lesson.py took a comment longer than 159 bytes")
        if b"quoted" in open(os.path.join(tmp, "marker.dem"), "rb").read():
            failures.append("make_lesson.py copied a quoted-number marker into the demo")
    return failures


def main():
    vibe, data = sys.argv[1], sys.argv[2]
    sources = sys.argv[3:] or sorted(
        [os.path.join(data, "help", n) for n in os.listdir(os.path.join(data, "help"))] +
        [os.path.join(data, "lessons", n) for n in os.listdir(os.path.join(data, "lessons"))])
    cache, failures, total = {}, [], 0
    for path in sources:
        f, n = check_source(vibe, data, path, cache)
        print("%-16s %3d quoted numbers%s" % (os.path.basename(path), n, "" if not f else ", FAILED"))
        failures += f
        total += n
    if len(sys.argv) == 3:
        failures += check_lessons(data)
    for f in failures:
        print("FAIL - " + f)
    if total == 0:
        print("FAIL - no quoted number found")
        return 1
    print("%d quoted numbers checked, %d failures" % (total, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
