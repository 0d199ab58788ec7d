#!/usr/bin/env python3
"""The English and the Russian help say the same thing: every help source
NAME_e.txt and its twin NAME_r.txt have the same topics in the same order,
and each topic has in both languages

  - the same link targets ($text$Target$), as many times each;
  - the same numbers: every number with a decimal point or of two digits
    or more (a single digit is often written as a word, "six", "нули");
  - the same Greek-letter quantities with their indices (omega1, delta,
    zeta, lambda, Lambda: one spelling in both languages, never "w" or
    "омега");
  - the same keys named (Ctrl+F1, Alt+F1, Esc, F5...);
  - the same checks of quoted numbers (the "@# quoted:" lines).

Before the real sources are judged, differences are planted in copies of
them (a number, a link, a topic, a spelling), and each must be reported:
the check itself can fail.

usage: help_parity.py DATA-DIR
"""
import collections
import os
import re
import sys

LINK = re.compile(r"\$([^$\n]*)\$([^$\n]*)\$")
NUMBER = re.compile(r"(?<![\w.])(?:\d+\.\d+|\d{2,})(?:[eE][-+]?\d+)?(?![\w])")
GREEK = re.compile(r"(?<![A-Za-z])(omega|delta|zeta|lambda|Lambda)(\d*)")
QUOTED = re.compile(r"^@#\s*quoted:")
# Key names, spelt the same in both languages ("End Value" is a form's label).
KEY = re.compile(r"(?<![\w+])((?:Ctrl|Alt|Shift)\+\w+|F\d+|Esc|Enter|Tab|Home|End(?! Value)|PgUp|PgDn"
                 r"|Bksp|Del|Ins)(?!\w)")


def topics(text):
    """Topic name -> (its text lines, its quoted-number lines), in order."""
    result = collections.OrderedDict()
    body = None
    for line in text.split("\n"):
        if line.startswith("@topic"):
            body = result.setdefault(line.split(None, 1)[1].strip(), ([], []))
        elif body is None:
            continue
        elif QUOTED.match(line):
            body[1].append(line.strip())
        elif not line.startswith("@#"):
            body[0].append(line)
    return result


def facts(lines):
    text = "\n".join(lines)
    shown = LINK.sub(r"\1", text)
    return {
        "links": collections.Counter(m[1] for m in LINK.findall(text)),
        "numbers": collections.Counter(NUMBER.findall(shown)),
        "quantities": collections.Counter("".join(m) for m in GREEK.findall(shown)),
        # which keys a topic names (a key may be named once more in a list)
        "keys": collections.Counter(set(KEY.findall(shown))),
    }


def differences(name, english, russian):
    out = []
    en, ru = topics(english), topics(russian)
    if list(en) != list(ru):
        only_en = [t for t in en if t not in ru]
        only_ru = [t for t in ru if t not in en]
        out.append("%s: topics differ (English only %s, Russian only %s%s)"
                   % (name, only_en, only_ru,
                      ", or in another order" if not only_en and not only_ru else ""))
    for topic in en:
        if topic not in ru:
            continue
        fe, fr = facts(en[topic][0]), facts(ru[topic][0])
        for kind in fe:
            if fe[kind] != fr[kind]:
                out.append("%s %s: %s differ, English only %s, Russian only %s"
                           % (name, topic, kind, dict(fe[kind] - fr[kind]),
                              dict(fr[kind] - fe[kind])))
        if sorted(en[topic][1]) != sorted(ru[topic][1]):
            out.append("%s %s: the quoted-number checks differ" % (name, topic))
    return out


def plant(english, russian):
    """Copies of a pair with one difference each: (what, English, Russian)."""
    ru = topics(russian)
    with_number = next(t for t, b in ru.items() if NUMBER.search(LINK.sub(r"\1", "\n".join(b[0]))))
    with_link = next(t for t, b in ru.items() if LINK.search("\n".join(b[0])))
    with_omega = next((t for t, b in ru.items() if GREEK.search("\n".join(b[0]))), None)

    def in_topic(topic, change):
        head = "@topic " + topic + "\n"
        start = russian.index(head) + len(head)
        end = russian.find("\n@topic", start)
        end = len(russian) if end < 0 else end
        return russian[:start] + change(russian[start:end]) + russian[end:]

    def bump(text):
        m = NUMBER.search(LINK.sub(lambda l: "#" * len(l.group(0)), text))
        old = text[m.start():m.end()]
        return text[:m.start()] + old[:-1] + str((int(old[-1]) + 1) % 10) + text[m.end():]

    cases = [
        ("a number changed in " + with_number, english, in_topic(with_number, bump)),
        ("a link dropped in " + with_link, english,
         in_topic(with_link, lambda t: LINK.sub(r"\1", t, count=1))),
        ("a topic renamed", english, russian.replace("@topic " + with_link, "@topic " + with_link + "X", 1)),
        ("a sentence with a number added", english,
         in_topic(with_number, lambda t: t + " Частота равна 1.25.\n")),
        ("a sentence with a key added", english,
         in_topic(with_link, lambda t: t + " То же делает Ctrl+F9.\n")),
    ]
    if with_omega:
        cases.append(("a quantity spelled w in " + with_omega, english,
                      in_topic(with_omega, lambda t: GREEK.sub("w", t, count=1))))
    return cases


def main(data):
    helpdir = os.path.join(data, "help")
    pairs = sorted(f[:-6] for f in os.listdir(helpdir) if f.endswith("_e.txt"))
    if not pairs:
        print("FAIL - no help sources in", helpdir)
        return 1
    fail = 0
    for name in pairs:
        paths = [os.path.join(helpdir, name + s) for s in ("_e.txt", "_r.txt")]
        if not os.path.exists(paths[1]):
            print("FAIL - %s has no Russian twin" % name)
            fail = 1
            continue
        english, russian = (open(p, encoding="utf-8").read() for p in paths)
        for what, e, r in plant(english, russian):
            if differences(name, e, r):
                print("ok   - %s: a planted difference is seen: %s" % (name, what))
            else:
                print("FAIL - %s: a planted difference goes unseen: %s" % (name, what))
                fail = 1
        found = differences(name, english, russian)
        for line in found:
            print("FAIL - " + line)
        if not found:
            print("ok   - %s: %d topics say the same in both languages" % (name, len(topics(english))))
        fail |= bool(found)
    return fail


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
