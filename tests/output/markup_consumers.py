#!/usr/bin/env python3
"""Feeds HTML and XML listings of a tree with hostile names to real consumers.

  markup_consumers.py xml KARTOLIN   every style as XML through xmllint
  markup_consumers.py html KARTOLIN  every style as HTML through headless Chromium, which
                                     clicks every link of each listing

The tree holds names with "&", "<", ">", quotes, "#", "%", "?", runs of spaces, a tab, a
newline, non-ASCII letters, bytes that are not UTF-8 and siblings that differ only in
case. The names a consumer reads must be the names on disk, with U+FFFD for each invalid
byte and "?" for each control character; every link must land on its own directory's
table.
Prints "N passed, N failed" and exits non-zero on any failure.
"""
import html
import html.parser
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
import xml.sax.saxutils

FILES = [
    b"a&b.txt",
    b"<b>bold",
    b"<i>it",
    b"it's \"quoted\".txt",
    b"two  spaces.txt",
    b"tab\there.txt",
    b"new\nline.txt",
    "Zürich Ærø 日本.txt".encode(),
    b"bad\xffbyte.txt",
    b"Sub & Co/inner.txt",
    b"it's #1 dir/x.txt",
    "Ünïcode Dir/ü.txt".encode(),
    b"bad\xfe dir/y.txt",
    # "<b>x<" holding "b>" makes the path ".../<b>x</b>/...".
    b"<b>x</b>/in.txt",
    # Siblings that differ only in case, and the characters a fragment must not keep raw.
    b"Photos/p.txt",
    b"photos/q.txt",
    "\u00e9 dir/e.txt".encode(),
    b"100% sure?/x.txt",
    b"say \"hi\" > <me>/x.txt",
    b"#top/x.txt",
]
EMPTY_DIRS = [b"Empty dir"]

results = {"passed": 0, "failed": 0}


def check(condition, what, detail=""):
    if condition:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAIL: " + what + ("\n  " + detail if detail else ""))


def shown(name):
    """A name as the listing must show it."""
    text = name.decode("utf-8", errors="replace") if isinstance(name, bytes) else name
    return "".join("?" if ord(c) < 0x20 or ord(c) == 0x7F else c for c in text)


def make_tree(base):
    root = os.path.join(base, b"tree")
    for rel in FILES:
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"x" * 10)
    for rel in EMPTY_DIRS:
        os.makedirs(os.path.join(root, rel), exist_ok=True)
    return root


def walk(root):
    """(directory path, entry names) of every directory, the root first."""
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        found.append((dirpath, dirnames + filenames))
    return found


def filter_file(base, style):
    path = os.path.join(base, b"style%d.ktf" % style)
    with open(path, "wb") as f:
        f.write(b"[Kartolin 3.5]\r\nFormat=%d\r\nFShow=11111\r\nHeader=%%p\r\n" % style)
    return path


def run_listing(kartolin, base, style, letter, target, out):
    ktf = filter_file(base, style)
    proc = subprocess.run([kartolin, b"-f", ktf, b"-t", letter.encode(), b"-o", out, b"-g", target],
                          capture_output=True, timeout=120, env=dict(os.environ, HOME=base.decode()))
    check(proc.returncode == 0, "style %d -t %s: exit status %d" % (style, letter, proc.returncode),
          proc.stderr.decode(errors="replace"))
    with open(out, "rb") as f:
        return f.read()


def xpath(path, expression):
    """The text nodes selected by the expression: xmllint writes each serialised (with
    "&", "<" and ">" as entities) on a line of its own; the names hold no line breaks."""
    proc = subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True, timeout=60)
    if proc.returncode != 0:  # also when nothing matches
        return []
    return [xml.sax.saxutils.unescape(line) for line in proc.stdout.decode("utf-8").split("\n")[:-1]]


def check_xml(kartolin, base, root):
    tree = walk(root)
    root_text = shown(root)
    entries = sorted(shown(n) for _, names in tree for n in names)
    dirs = [d for d, names in tree]
    full_paths = sorted(shown(os.path.join(d, n)) for d, names in tree for n in names)
    listed_dirs = sorted(shown(d) for d, names in tree if names)  # empty ones are left out
    # The list file names the files without control characters (one path a line).
    listed = [os.path.join(root, rel) for rel in FILES if b"\n" not in rel]
    list_file = os.path.join(base, b"list.txt")
    with open(list_file, "wb") as f:
        f.write(b"".join(p + b"\n" for p in listed))

    expected = {
        0: {"/xml/directory/file/name/text()": sorted(shown(n) for n in tree[0][1]),
            "/xml/directory/name/text()": [root_text]},
        1: {"/xml/directory/file/name/text()": entries,
            "/xml/directory/name/text()": listed_dirs},
        2: {"/xml/directory/name/text()": [root_text],
            "/xml/directory//*[self::file or self::directory]/name/text()": entries},
        3: {"//directory/name/text()": sorted([root_text] + [shown(os.path.basename(d)) for d in dirs[1:]])},
        4: {"/xml/directory/file/fullpath/text()": full_paths},
        6: {"/xml/file/name/text()": sorted(shown(os.path.basename(p)) for p in listed),
            "/xml/file/path/text()": sorted(shown(os.path.dirname(p)) for p in listed)},
    }
    for style, queries in expected.items():
        out = os.path.join(base, b"style%d.xml" % style)
        data = run_listing(kartolin, base, style, "x", list_file if style == 6 else root, out)
        check(data.startswith(b"<xml><generator>Kartolin 4.0</generator>"), "style %d: root and generator" % style)
        lint = subprocess.run(["xmllint", "--noout", out], capture_output=True, timeout=60)
        check(lint.returncode == 0, "style %d: xmllint --noout" % style, lint.stderr.decode(errors="replace"))
        for query, want in queries.items():
            got = sorted(xpath(out, query))
            check(got == sorted(want), "style %d: %s" % (style, query),
                  "got      %r\n  expected %r" % (got, sorted(want)))
        check(xpath(out, "/xml/generator/text()") == ["Kartolin 4.0"], "style %d: generator" % style)


class DomReader(html.parser.HTMLParser):
    """Collects what the check needs from a serialised DOM, in document order."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = set()
        self.anchors = set()
        self.links = []      # [href, text, heading]
        self.headings = []   # texts of h4
        self.cells = []      # texts of the first cell of each row
        self.title = ""
        self._text = None    # what is collected now: ("h4"|"title"|"cell"|"link", buffer)
        self._heading = None
        self._cell_in_row = 0
        self._link = None

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        attrs = dict(attrs)
        if tag == "a" and "name" in attrs:
            self.anchors.add(attrs["name"])
        if tag == "a" and "href" in attrs:
            self._link = [attrs["href"], "", self._heading]
            self.links.append(self._link)
        if tag in ("h4", "title"):
            self._text = [tag, ""]
        if tag == "tr":
            self._cell_in_row = 0
        if tag == "td":
            self._cell_in_row += 1
            if self._cell_in_row == 1:
                self._text = ["cell", ""]

    def handle_endtag(self, tag):
        if tag == "a":
            self._link = None
        if self._text and (tag == self._text[0] or (tag == "td" and self._text[0] == "cell")):
            kind, text = self._text
            if kind == "h4":
                self.headings.append(text)
                self._heading = text
            elif kind == "title":
                self.title = text
            else:
                self.cells.append(text)
            self._text = None

    def handle_data(self, data):
        if self._text:
            self._text[1] += data
        if self._link:
            self._link[1] += data


def check_html(kartolin, base, root):
    if shutil.which("chromium") is None:
        check(False, "chromium is not installed (scripts/install-deps.sh installs it)")
        return
    tree = walk(root)
    out = os.path.join(base, b"style1.html")
    run_listing(kartolin, base, 1, "h", root, out)
    dom = DomReader()
    dom.feed(chromium_dom(file_url(out)))

    # Only the elements of the listing's own mark-up: no name may add one.
    allowed = {"html", "head", "meta", "title", "body", "font", "h3", "h4", "a", "table", "tbody", "tr", "th",
               "td", "br"}
    check(dom.tags <= allowed, "no elements beyond the listing's mark-up", "extra: %r" % (dom.tags - allowed))
    check("b" not in dom.tags and "i" not in dom.tags, "no injected <b> or <i>")

    check(dom.title.strip() == shown(root), "title is the root path", repr(dom.title))
    want_headings = sorted("Directory " + shown(d) for d, names in tree if names)
    check(sorted(dom.headings) == want_headings, "a heading per listed directory, names as on disk",
          "got      %r\n  expected %r" % (sorted(dom.headings), want_headings))

    # Names as on disk, non-ASCII included; a link's own line break is no part of the name.
    want_cells = sorted(shown(n) for _, names in tree for n in names)
    got_cells = sorted(c.strip("\n") for c in dom.cells)
    check(got_cells == want_cells, "the name cells show the names on disk",
          "got      %r\n  expected %r" % (got_cells, want_cells))

    check_links(out, tree)


# Loads a listing in a frame of a page of our own and clicks each of its links: the
# element the browser then takes as the fragment's target (":target") and the heading
# that follows it tell where the link landed.
FOLLOW_LINKS_PAGE = """<html><body><iframe id=f src="%s"></iframe><pre id=out>not run</pre><script>
const frame = document.getElementById('f');
frame.onload = () => {
  const doc = frame.contentDocument;
  const heading = (node, axis) => {
    const h = doc.evaluate(axis, node, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
    return h ? h.textContent : null;
  };
  const results = [];
  for (const a of doc.querySelectorAll('a[href]')) {
    a.click();
    const target = doc.querySelector(':target');
    results.push({href: a.getAttribute('href'), text: a.textContent, from: heading(a, 'preceding::h4[1]'),
                  landed: target ? heading(target, '(descendant::h4|following::h4)[1]') : null});
  }
  document.getElementById('out').textContent = JSON.stringify(results);
};
</script></body></html>"""


def chromium_dom(url):
    profile = tempfile.mkdtemp(prefix="kartolin-chromium-")
    try:
        args = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--allow-file-access-from-files",
                "--virtual-time-budget=20000", "--user-data-dir=" + profile]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        proc = subprocess.run(args + ["--dump-dom", url], capture_output=True, timeout=180,
                              env=dict(os.environ, HOME=profile))
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    check(proc.returncode == 0 and b"<html" in proc.stdout, "chromium --dump-dom " + url,
          proc.stderr.decode(errors="replace")[-2000:])
    return proc.stdout.decode("utf-8")


def file_url(path):
    return "file://" + urllib.parse.quote(os.fsdecode(path))


def follow_links(listing):
    """Every link of the listing as Chromium follows it: href, text, the heading above the
    link and the heading of the table it landed on (None: it landed nowhere)."""
    page = os.path.join(os.path.dirname(listing), b"follow-" + os.path.basename(listing))
    with open(page, "w", encoding="utf-8") as f:
        f.write(FOLLOW_LINKS_PAGE % urllib.parse.quote(os.fsdecode(os.path.basename(listing))))
    dom = chromium_dom(file_url(page))
    start = dom.find('<pre id="out">')
    end = dom.find("</pre>", start)
    text = html.unescape(dom[start + len('<pre id="out">'):end]) if start >= 0 else "not run"
    try:
        return json.loads(text)
    except ValueError:
        check(False, "the link script ran", text[:500])
        return []


def check_links(listing, tree):
    """Each link lands on the table of the directory it names; a directory without a table
    (an empty one, left out) is landed on by no link."""
    tables = {d for d, names in tree if names}
    links = follow_links(listing)
    for link in links:
        named = link["from"][len("Directory "):] + "/" + link["text"].strip("\n")
        want = "Directory " + named if named in {shown(d) for d in tables} else None
        check(link["landed"] == want, "link to %r lands on its own table" % named,
              "href %r landed on %r" % (link["href"], link["landed"]))
    subdirectories = len(tree) - 1
    check(len(links) == subdirectories, "a link per subdirectory", "%d links, %d expected" % (len(links), subdirectories))


def check_html_styles(kartolin, base, root):
    """Only style 1 has a table per subdirectory to link to: the other styles have no links."""
    for style in (0, 2, 3, 4):
        out = os.path.join(base, b"style%d.html" % style)
        run_listing(kartolin, base, style, "h", root, out)
        links = follow_links(out)
        check(links == [], "style %d: no links" % style, repr(links[:3]))


def main():
    mode, kartolin = sys.argv[1], os.fsencode(sys.argv[2])
    base = tempfile.mkdtemp(prefix="kartolin-markup-").encode()
    try:
        root = make_tree(base)
        if mode == "xml":
            check_xml(kartolin, base, root)
        else:
            check_html(kartolin, base, root)
            check_html_styles(kartolin, base, root)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] or not results["passed"] else 0


if __name__ == "__main__":
    sys.exit(main())
