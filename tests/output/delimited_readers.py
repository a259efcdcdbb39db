#!/usr/bin/env python3
"""Reads CSV and tab-delimited listings back with Python's csv module.

  delimited_readers.py KARTOLIN

The tree holds files and a directory whose names start like spreadsheet formulas ("=",
"+", "-", "@"), names with ";" and double quotes, and plain names. In every walked style
and in both flavours a reader must get each name as its value, with a leading "'" when it
starts like a formula and nothing else changed, and the lines that are one field (title,
directory headings, full paths) must stay one field. Prints "N passed, N failed".
"""
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile

FORMULAS = ['=HYPERLINK("http:evil.example";"click me")', "=1+1", "=WEBSERVICE(A1)", "+SUM(1)", "-2+3", "@SUM(A1)"]
PLAIN = ["plain.txt", "semi;colon.txt", 'say "hi".txt', "a=b.txt"]
DIRS = ["=dir;x", "Sub"]

results = {"passed": 0, "failed": 0}


def check(condition, what, detail=""):
    if condition:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAIL: " + what + ("\n  " + detail if detail else ""))


def as_text(name):
    """The value a reader must get for a name."""
    return "'" + name if name[:1] in ("=", "+", "-", "@") else name


def make_tree(base):
    root = os.path.join(base, "tree")
    for d in DIRS:
        os.makedirs(os.path.join(root, d))
        with open(os.path.join(root, d, "inner.txt"), "w") as f:
            f.write("x")
    for name in FORMULAS + PLAIN:
        with open(os.path.join(root, name), "w") as f:
            f.write("xx")
    return root


def listing(kartolin, base, root, style, letter):
    ktf = os.path.join(base, "style%d.ktf" % style)
    with open(ktf, "wb") as f:
        f.write(b"[Kartolin 3.5]\r\nFormat=%d\r\nFShow=11111\r\nHeader=%%p\r\n" % style)
    out = os.path.join(base, "out-%d-%s.txt" % (style, letter))
    proc = subprocess.run([kartolin, "-f", ktf, "-t", letter, "-o", out, "-g", root], capture_output=True,
                          timeout=120, env=dict(os.environ, HOME=base))
    check(proc.returncode == 0, "style %d -t %s: exit status %d" % (style, letter, proc.returncode),
          proc.stderr.decode(errors="replace"))
    with open(out, "rb") as f:
        return f.read().decode("utf-8")


def rows(text, letter):
    if letter == "c":
        reader = csv.reader(io.StringIO(text, newline=""), delimiter=";", quotechar='"', strict=True)
    else:
        reader = csv.reader(io.StringIO(text, newline=""), delimiter="\t", quoting=csv.QUOTE_NONE, strict=True)
    return list(reader)


def check_listing(kartolin, base, root, style, letter):
    what = "style %d -t %s" % (style, letter)
    text = listing(kartolin, base, root, style, letter)
    try:
        table = rows(text, letter)
    except csv.Error as error:
        check(False, what + ": a strict reader reads it", str(error))
        return
    entries = FORMULAS + PLAIN + DIRS
    if style != 0:
        entries = entries + ["inner.txt"] * len(DIRS)
    if style == 4:
        # Full paths: every line one field, the path as it is (with "'" before a formula).
        want = [os.path.join(root, n) for n in FORMULAS + PLAIN + DIRS] + \
            [os.path.join(root, d, "inner.txt") for d in DIRS]
        got = [r for r in table if r]
        check(all(len(r) == 1 for r in got), what + ": one field a line", repr([r for r in got if len(r) != 1][:3]))
        check(sorted(r[0] for r in got) == sorted(want), what + ": the paths as they are", repr(got[:4]))
        return
    # The column heading row tells how many fields a file row has.
    headings = [i for i, r in enumerate(table) if r[:1] == ["Name"]]
    check(len(headings) > 0, what + ": a column heading row")
    width = len(table[headings[0]]) if headings else 0
    values = []
    for r in table:
        if not r or (len(r) == 1 and r[0] == ""):
            continue
        # The title and a directory heading are one field; a summary, the totals and the
        # free space one field and its separator.
        if len(r) == 1 or (len(r) == 2 and r[1] == ""):
            continue
        check(len(r) == width, what + ": every row has the fields of the heading", repr(r))
        if r[0] != "Name" and len(r) == width:
            values.append(r[0].lstrip(" ") if style == 2 else r[0])
    want = sorted(as_text(n) for n in entries)
    check(sorted(values) == want, what + ": each name's value", "got      %r\n  expected %r" % (sorted(values), want))
    # The directory heading of "=dir;x" is one field, the "'" before nothing but a formula.
    if style == 1:
        heading = "Directory " + os.path.join(root, "=dir;x")
        check([heading] in table, what + ": the heading of =dir;x is one field",
              repr([r for r in table if len(r) == 1][:6]))


def main():
    kartolin = sys.argv[1]
    base = tempfile.mkdtemp(prefix="kartolin-delimited-")
    try:
        root = make_tree(base)
        for letter in ("c", "a"):
            for style in (0, 1, 2, 4):
                check_listing(kartolin, base, root, style, letter)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] or not results["passed"] else 0


if __name__ == "__main__":
    sys.exit(main())
