#!/usr/bin/env python3
"""Checks of a JSON listing by the tools scripts use, and against the XML listing of the
same run.

  json_listing.py KARTOLIN      runs the listings of a small tree with odd names in every
                                style and checks them (see main)

As a module (the hostile-tree test uses it): consumers_fail(path) and
differences_from_xml(json_path, xml_path, style) return what is wrong, [] when nothing is.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMA = os.path.join(HERE, "..", "..", "resources", "kartolin-listing.schema.json")
UNITS = ["b", "kb", "Mb", "Gb", "Tb"]


def size_text(size):
    """A size as the text listings write it, without separators and blanks: the number
    divided by 1024 while it has five digits or more, then its unit."""
    unit = 0
    while size >= 10000 and unit < 4:
        size //= 1024
        unit += 1
    return "%d%s" % (size, UNITS[unit])


def bare(text):
    """A size or count text without its separators and blanks."""
    return re.sub(r"[\s,.'\u00a0\u202f]", "", text or "")


def as_xml_text(name):
    """A JSON text as the XML listing writes it: control characters as "?"."""
    return "".join("?" if ord(c) < 0x20 or ord(c) == 0x7F else c for c in name)


def consumers_fail(path):
    """python3 -m json.tool, jq and the JSON Schema must accept the document."""
    problems = []
    tool = subprocess.run([sys.executable, "-m", "json.tool", path], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    if tool.returncode != 0:
        problems.append("python3 -m json.tool: " + tool.stderr.decode(errors="replace")[-500:])
    jq = subprocess.run(["jq", "empty", path], capture_output=True)
    if jq.returncode != 0:
        problems.append("jq: " + jq.stderr.decode(errors="replace")[-500:])
    try:
        import jsonschema
        with open(SCHEMA, encoding="utf-8") as f:
            schema = json.load(f)
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        errors = list(jsonschema.Draft202012Validator(schema).iter_errors(document))
        if errors:
            problems.append("schema: %d errors, first: %s at %s" % (len(errors), errors[0].message[:300],
                                                                  list(errors[0].absolute_path)[:6]))
    except ImportError:
        problems.append("python3-jsonschema is not installed (scripts/install-deps.sh installs it)")
    except ValueError as error:
        problems.append("json: %s" % error)
    return problems


def xml_text(element, tag):
    child = element.find(tag)
    return child.text.strip("\r\n") if child is not None and child.text is not None else ""


def differences_from_xml(json_path, xml_path, style):
    """The counts, names and sizes of the JSON listing against those of the XML listing."""
    with open(json_path, encoding="utf-8") as f:
        doc = json.load(f)
    root = ElementTree.parse(xml_path).getroot()
    problems = []

    def expect(got, want, what):
        if got != want:
            problems.append("%s: json %r, xml %r" % (what, got[:5] if isinstance(got, list) else got,
                                                     want[:5] if isinstance(want, list) else want))

    if not doc.get("complete"):
        problems.append("the document is not complete")
    if style in (0, 1, 4):
        blocks = doc.get("directories", [])
        xml_blocks = root.findall("directory")
        expect([as_xml_text(b["path"]) for b in blocks], [xml_text(d, "name") for d in xml_blocks], "directories")
        for block, directory in zip(blocks, xml_blocks):
            files = directory.findall("file")
            expect(block["count"], len(files), "entries of " + block["path"])
            expect(len(block["entries"]), block["count"], "count of " + block["path"])
            if style == 4:
                expect([as_xml_text(e["path"]) for e in block["entries"]], [xml_text(f, "fullpath") for f in files],
                       "full paths in " + block["path"])
                continue
            expect([as_xml_text(e["name"]) for e in block["entries"]], [xml_text(f, "name") for f in files],
                   "names in " + block["path"])
            expect([size_text(e["size"]) for e in block["entries"] if e["kind"] != "directory"],
                   [bare(xml_text(f, "size")) for f in files if xml_text(f, "attr").find("d") < 0],
                   "sizes in " + block["path"])
            summary = xml_text(directory, "summary")
            expect(summary.split(" ")[0], str(block["count"]), "summary count of " + block["path"])
            expect(bare(summary.split(", ")[-1]), size_text(block["bytes"]), "summary bytes of " + block["path"])
    elif style == 2:
        entries = doc["tree"]["entries"]
        xml_entries = [e for e in root.iter() if e.tag in ("file", "directory") and e.find("attr") is not None]
        expect([as_xml_text(e["name"]) for e in entries], [xml_text(e, "name") for e in xml_entries], "tree names")
        expect([size_text(e["size"]) for e in entries if e["kind"] != "directory"],
               [bare(xml_text(e, "size")) for e in xml_entries if xml_text(e, "attr").find("d") < 0], "tree sizes")
        expect([e["level"] for e in entries], [depth for depth in tree_levels(root)], "tree levels")
    elif style == 3:
        dirs = doc["directoryView"]
        xml_dirs = list(root.iter("directory"))
        expect([as_xml_text(d["name"]) for d in dirs], [xml_text(d, "name") for d in xml_dirs], "view names")
        for key, tag, size in (("files", "files", False), ("bytes", "size", True),
                               ("totalFiles", "total_files", False), ("totalBytes", "total_size", True)):
            expect([size_text(d[key]) if size else str(d[key]) for d in dirs],
                   [bare(xml_text(d, tag)) for d in xml_dirs], "view " + key)
    elif style == 6:
        rows = doc["findList"]["rows"]
        xml_rows = root.findall("file")
        expect([as_xml_text(r["name"]) for r in rows], [xml_text(f, "name") for f in xml_rows], "row names")
        expect([as_xml_text(r["folder"]) for r in rows], [xml_text(f, "path") for f in xml_rows], "row folders")
        expect([size_text(r["size"]) for r in rows], [bare(xml_text(f, "size")) for f in xml_rows], "row sizes")
    return problems


def tree_levels(root):
    """The level of every entry of the XML tree in document order: the number of directory
    elements around it below the root's."""
    levels = []
    stack = [(root, -2)]  # the root element, then the start directory's element at -1
    while stack:
        element, depth = stack.pop()
        if element.tag in ("file", "directory") and element.find("attr") is not None:
            levels.append(depth)
        children = [c for c in element if c.tag in ("file", "directory")]
        for child in reversed(children):
            stack.append((child, depth + 1 if element.tag == "directory" or element is root else depth))
    return levels


# ---------------------------------------------------------------- the small tree

NAMES = [b"plain.txt", b"big.bin", b"quote\"back\\slash", b"new\nline", b"tab\tand\x01ctl", b"bad\xffutf8",
         "Zürich 日本".encode(), b"Sub/inner.txt", b"Sub/Deeper/deep.txt", b"Empty/"]


def main():
    kartolin = sys.argv[1]
    base = tempfile.mkdtemp(prefix="kartolin-json-")
    failures = []
    try:
        root = os.path.join(os.fsencode(base), b"tree")
        for i, rel in enumerate(NAMES):
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if not rel.endswith(b"/"):
                with open(path, "wb") as f:
                    f.write(b"x" * (123457 if rel == b"big.bin" else i + 1))
        listed = [os.path.join(root, n) for n in NAMES if not n.endswith(b"/") and b"\n" not in n]
        list_file = os.path.join(os.fsencode(base), b"list.txt")
        with open(list_file, "wb") as f:
            f.write(b"".join(p + b"\n" for p in listed))
        env = dict(os.environ, HOME=base, TZ="Europe/Berlin")
        for style in (0, 1, 2, 3, 4, 6):
            ktf = os.path.join(base, "s%d.ktf" % style)
            with open(ktf, "wb") as f:
                f.write(b"[Kartolin 3.5]\r\nFormat=%d\r\nFShow=11111\r\nFilterName=*\r\n" % style)
            outputs = {}
            for letter in ("j", "x"):
                out = os.path.join(base, "s%d.%s" % (style, letter))
                target = list_file if style == 6 else root
                args = [kartolin, "-t", letter, "-o", out, "-g", target]
                if style != 6:
                    args[1:1] = ["-f", ktf]
                run = subprocess.run(args, capture_output=True, env=env, timeout=120)
                if run.returncode != 0:
                    failures.append("style %d -t %s: exit %d %s" % (style, letter, run.returncode, run.stderr[-300:]))
                outputs[letter] = out
            for problem in consumers_fail(outputs["j"]) + differences_from_xml(outputs["j"], outputs["x"], style):
                failures.append("style %d: %s" % (style, problem))
            with open(outputs["j"], encoding="utf-8") as f:
                doc = json.load(f)
            # The exact bytes of a name that is not UTF-8, and times with their offset.
            entries = [e for b in doc.get("directories", []) for e in b["entries"]] + doc.get("tree", {}).get("entries", [])
            for e in entries:
                raw = bytes.fromhex(e["nameHex"]) if "nameHex" in e else e["name"].encode()
                if raw not in {part for n in NAMES for part in n.rstrip(b"/").split(b"/")}:
                    failures.append("style %d: the name %r is not one on disk" % (style, raw))
                if not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+0[12]:00", e["modified"]):
                    failures.append("style %d: time %r has not the offset of Berlin" % (style, e["modified"]))
            if style in (0, 1, 2) and not any("nameHex" in e for e in entries):
                failures.append("style %d: the invalid name has no nameHex" % style)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    # The golden documents of the writer's own tests are valid too.
    golden = os.path.join(HERE, "golden")
    for name in sorted(n for n in os.listdir(golden) if n.startswith("json_")):
        for problem in consumers_fail(os.path.join(golden, name)):
            failures.append("%s: %s" % (name, problem))
    for failure in failures:
        print("FAIL: " + failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
