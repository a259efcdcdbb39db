#!/usr/bin/env python3
"""Every listing style in every file format over a tree that a careless lister trips on.

  hostile_tree.py KARTOLIN

The tree, made in a temporary directory, holds names with a newline, a tab, other control
characters, an invalid UTF-8 byte, 255 bytes, leading dashes and only spaces; a directory
of 100,000 entries; a chain of 5,000 directories (far longer than PATH_MAX as one path);
symlink loops and a symlink to "/"; a FIFO, a socket and a dangling symlink; directories
that the listing user cannot read or search. The program runs as an unprivileged user (as
"nobody" when this script runs as root), so that permissions hold.

For each of the styles 0-4 and 6 (a list file of hostile paths) and each of the formats
t, a, c, h, x, j (and d when the build prints): the run ends with exit status 0 within the
time limit, with no sanitizer report and bounded memory; the XML is well-formed (xmllint),
the JSON reads with python3 -m json.tool and jq, is valid against its schema and has the
counts, names and sizes of the XML listing of the same style,
the CSV reads with a CSV reader into rows that keep their columns, the HTML parses into the
program's own elements only; the counts of the totals line are what is on disk, as the
listing user sees it; the symlink to "/" is listed and never walked.

Then a directory tree is deleted while a run walks it: the run ends normally.
Prints each failure and exits non-zero when there is one.
"""
import concurrent.futures
import csv
import html.parser
import io
import json
import os
import pwd
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time

KARTOLIN = os.path.abspath(sys.argv[1])
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "output"))
import json_listing  # noqa: E402  (the JSON checks, beside the other writers' tests)

WIDE_ENTRIES = 100_000
DEEP_LEVELS = 5_000
RUN_TIMEOUT = 300          # seconds for one listing run
# Peak resident memory of one run. The sanitizer build needs several times what a release
# build does; the bound is far below what a run that keeps the whole tree (or walks "/")
# would take, and far above what one directory at a time takes.
MEMORY_LIMIT_KB = 1_000_000

STYLES = [0, 1, 2, 3, 4, 6]
FORMATS = ["t", "a", "c", "h", "x", "j"]

failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, flush=True)


# --- the listing user ------------------------------------------------------------------

AS_ROOT = os.geteuid() == 0
if AS_ROOT:
    NOBODY = pwd.getpwnam("nobody")
    RUN_UID, RUN_GID = NOBODY.pw_uid, NOBODY.pw_gid
else:
    RUN_UID, RUN_GID = os.geteuid(), os.getegid()


def as_listing_user():
    """In a forked child: become the listing user."""
    if AS_ROOT:
        os.setgroups([])
        os.setgid(RUN_GID)
        os.setuid(RUN_UID)


# --- the tree ----------------------------------------------------------------------------

HOSTILE_FILES = [
    b"new\nline.txt",
    b"tab\there.txt",
    b"ctl\x01\x1b[31mred\x7f.txt",
    b"cr\rreturn.txt",
    b"bad\xffutf8.txt",
    b"bad\xc3(\xa0.txt",
    b"L" * 251 + b".txt",  # 255 bytes
    "\u00e4" .encode() * 127 + b"x",  # 255 bytes of two-byte characters and one
    b"-rf",
    b"--help",
    b"-",
    b"   ",
    b" lead and trail ",
    b"semi;colon \"quoted\".csv",
    b'"starts with a quote',
    b"<b>bold<b> & it's.html",
    b"%p %d %n %%.txt",
    b".hidden",
    b"plain.txt",
]
HOSTILE_DIRS = [b"dir\nwith newline", b"-d dir", b"    ", b"x;\"y", b"<dir> & 'co'"]


def make_tree(root):
    os.makedirs(root)
    names = os.path.join(root, b"names")
    os.mkdir(names)
    for i, name in enumerate(HOSTILE_FILES):
        with open(os.path.join(names, name), "wb") as f:
            f.write(b"x" * (i + 1))
    for name in HOSTILE_DIRS:
        os.mkdir(os.path.join(names, name))
        with open(os.path.join(names, name, b"inside.txt"), "wb") as f:
            f.write(b"inside")

    wide = os.path.join(root, b"wide")
    os.mkdir(wide)
    fd = os.open(wide, os.O_RDONLY | os.O_DIRECTORY)
    try:
        for i in range(WIDE_ENTRIES):
            os.close(os.open(b"entry-%06d" % i, os.O_CREAT | os.O_WRONLY, 0o644, dir_fd=fd))
    finally:
        os.close(fd)

    # The chain: each level made relative to the one above, as the whole path soon
    # exceeds what a path-taking call accepts.
    fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    os.mkdir(b"deep", dir_fd=fd)
    for level in range(DEEP_LEVELS):
        child = os.open(b"deep" if level == 0 else b"d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = child
        if level < DEEP_LEVELS - 1:
            os.mkdir(b"d", dir_fd=fd)
    with os.fdopen(os.open(b"bottom.txt", os.O_CREAT | os.O_WRONLY, 0o644, dir_fd=fd), "wb") as f:
        f.write(b"the bottom")

    links = os.path.join(root, b"links")
    os.mkdir(links)
    os.symlink(b".", os.path.join(links, b"loop"))
    os.symlink(b"..", os.path.join(links, b"up"))
    os.symlink(b"/", os.path.join(links, b"root"))
    os.symlink(b"loopB", os.path.join(links, b"loopA"))
    os.symlink(b"loopA", os.path.join(links, b"loopB"))
    os.symlink(b"../names/plain.txt", os.path.join(links, b"to-file"))
    os.symlink(b"nowhere", os.path.join(links, b"dangling"))

    special = os.path.join(root, b"special")
    os.mkdir(special)
    os.mkfifo(os.path.join(special, b"fifo"))
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    cwd = os.getcwd()
    os.chdir(special)  # a socket path must be short
    try:
        sock.bind("socket")
    finally:
        os.chdir(cwd)
        sock.close()
    os.symlink(b"gone", os.path.join(special, b"dangling"))

    locked = os.path.join(root, b"locked")
    os.makedirs(os.path.join(locked, b"inner"))
    with open(os.path.join(locked, b"secret.txt"), "wb") as f:
        f.write(b"secret")
    noexec = os.path.join(root, b"noexec")  # readable, not searchable
    os.makedirs(os.path.join(noexec, b"inner"))
    with open(os.path.join(noexec, b"seen-by-name.txt"), "wb") as f:
        f.write(b"name only")
    with open(os.path.join(root, b"unreadable-file.txt"), "wb") as f:
        f.write(b"no read permission")

    # Everything is readable by the listing user (umask 022) but these three.
    os.chmod(locked, 0o000)
    os.chmod(noexec, 0o644)
    os.chmod(os.path.join(root, b"unreadable-file.txt"), 0o000)


# --- what is on disk, as the listing user sees it ----------------------------------------

def entry_facts(dirfd, entry):
    """(is_directory, is_symlink) as the program's enumeration reports them, or None for an
    entry that vanished."""
    is_link = entry.is_symlink()
    try:
        st = os.stat(entry.name, dir_fd=dirfd)
        return stat.S_ISDIR(st.st_mode), is_link
    except FileNotFoundError:
        pass
    except OSError:
        pass
    try:
        lst = os.stat(entry.name, dir_fd=dirfd, follow_symlinks=False)
    except FileNotFoundError:
        return None
    except OSError:
        return entry.is_dir(follow_symlinks=False), is_link  # known by name only
    if stat.S_ISLNK(lst.st_mode):
        return False, True  # dangling or a loop
    return stat.S_ISDIR(lst.st_mode), is_link


def census(root):
    """Per walked directory: entries, directory entries; run as the listing user."""
    walked = []
    stack = []
    fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    stack.append((fd, None))
    pending = [[(fd, root)]]
    # Depth-first with one open descriptor per level of the current chain.
    while pending:
        level = pending[-1]
        if not level:
            pending.pop()
            continue
        fd, path = level.pop()
        entries = directories = 0
        children = []
        with os.scandir(fd) as it:
            for entry in it:
                facts = entry_facts(fd, entry)
                if facts is None:
                    continue
                is_dir, is_link = facts
                entries += 1
                directories += is_dir
                if is_dir and not is_link:
                    children.append(entry.name)
        walked.append({"path": path.decode("utf-8", "surrogateescape"), "entries": entries,
                       "directories": directories})
        child_fds = []
        for name in children:
            try:
                child_fds.append((os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd),
                                  path + b"/" + os.fsencode(name)))
            except OSError:
                pass  # cannot be enumerated: left out
        os.close(fd)
        pending.append(child_fds)
    return walked


def census_as_listing_user(root):
    read, write = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            os.close(read)
            as_listing_user()
            data = json.dumps(census(root)).encode()
            with os.fdopen(write, "wb") as f:
                f.write(data)
            os._exit(0)
        except BaseException as error:  # noqa: BLE001 - report anything from the child
            sys.stderr.write("census: %r\n" % (error,))
            os._exit(1)
    os.close(write)
    with os.fdopen(read, "rb") as f:
        data = f.read()
    _, status = os.waitpid(pid, 0)
    if status != 0:
        raise RuntimeError("census failed")
    return json.loads(data)


def expected_totals(walked, style):
    """(files, directories) of the totals line."""
    if style == 2:
        files = sum(d["entries"] - d["directories"] for d in walked)
        dirs = sum(1 for d in walked if d["entries"] > d["directories"])
        return files, dirs
    if style == 3:
        return sum(d["entries"] - d["directories"] for d in walked), len(walked)
    return sum(d["entries"] for d in walked), len(walked)


# --- running the program -----------------------------------------------------------------

class Run:
    def __init__(self, status, err, max_rss_kb, seconds, timed_out):
        self.status = status
        self.err = err
        self.max_rss_kb = max_rss_kb
        self.seconds = seconds
        self.timed_out = timed_out


def run_program(args, env, on_start=None, timeout=RUN_TIMEOUT):
    """Runs kartolin as the listing user under /usr/bin/time, which reports the peak
    memory of the program alone (a child forked from this script would inherit the
    script's own peak)."""
    err_file = tempfile.TemporaryFile()
    rss_file = tempfile.NamedTemporaryFile(prefix="kartolin-rss-", delete=False)
    rss_file.close()
    command = ["/usr/bin/time", "-f", "%M", "-o", rss_file.name]
    if AS_ROOT:
        command += ["setpriv", "--reuid=%d" % RUN_UID, "--regid=%d" % RUN_GID, "--clear-groups", "--"]
    start = time.monotonic()
    process = subprocess.Popen(command + [KARTOLIN] + args, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=err_file, start_new_session=True)
    timed_out = threading.Event()

    def kill():
        timed_out.set()
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    timer = threading.Timer(timeout, kill)
    timer.start()
    try:
        if on_start:
            on_start(process)
        process.wait()
    finally:
        timer.cancel()
    err_file.seek(0)
    err = err_file.read().decode("utf-8", "replace")
    try:
        with open(rss_file.name) as f:
            lines = f.read().split()
    finally:
        os.unlink(rss_file.name)
    max_rss = int(lines[-1]) if lines and lines[-1].isdigit() else 0
    # time reports the program's status as its own; a signal shows as "Command terminated
    # by signal N" in its output file.
    status = process.returncode
    if any("signal" in l for l in lines):
        status = -1
    return Run(status, err, max_rss, time.monotonic() - start, timed_out.is_set())


def program_pid(process):
    """The pid of kartolin below /usr/bin/time (and setpriv, which execs it)."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/task/%d/children" % (process.pid, process.pid)) as f:
                children = f.read().split()
        except FileNotFoundError:
            return None
        if children:
            return int(children[0])
        time.sleep(0.0005)
    return None


SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")


def check_run(label, run):
    ok = True
    if run.timed_out:
        fail("%s: no end within %d s (a hang?)" % (label, RUN_TIMEOUT))
        return False
    if run.status != 0:
        fail("%s: exit status %d: %s" % (label, run.status, run.err[-2000:]))
        ok = False
    for mark in SANITIZER_MARKS:
        if mark in run.err:
            fail("%s: sanitizer report: %s" % (label, run.err[-3000:]))
            return False
    if run.max_rss_kb > MEMORY_LIMIT_KB:
        fail("%s: peak memory %d KB over %d KB" % (label, run.max_rss_kb, MEMORY_LIMIT_KB))
        ok = False
    return ok


# --- the consumers -----------------------------------------------------------------------

def check_xml(label, path):
    # --huge lifts libxml2's limits on text size only; the nesting of a listing is flat.
    result = subprocess.run(["xmllint", "--noout", "--huge", path], capture_output=True)
    if result.returncode != 0:
        fail("%s: xmllint: %s" % (label, result.stderr.decode("utf-8", "replace")[:2000]))
        return
    text = open(path, "rb").read()
    if b"\x00" in text:
        fail("%s: NUL in XML" % label)


HTML_ELEMENTS = {"html", "head", "meta", "title", "body", "font", "h3", "h4", "a", "table", "tr",
                 "th", "td", "br", "b", "i", "pre", "ul", "li", "p", "hr", "span", "div"}


class StrictHtml(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.problems = []
        self.text = []

    def handle_starttag(self, tag, attrs):
        if tag not in HTML_ELEMENTS:
            self.problems.append("element <%s> from a name" % tag)
        for name, _ in attrs:
            if name not in ("charset", "face", "name", "id", "href", "cellpadding", "border", "align", "width"):
                self.problems.append("attribute %s= on <%s>" % (name, tag))

    handle_startendtag = handle_starttag

    def handle_endtag(self, tag):
        if tag not in HTML_ELEMENTS:
            self.problems.append("end tag </%s> from a name" % tag)

    def handle_data(self, data):
        self.text.append(data)

    def unknown_decl(self, data):
        self.problems.append("declaration " + data[:40])


def check_html(label, path):
    raw = open(path, "rb").read()
    try:
        text = raw.decode("utf-8")  # the document declares UTF-8
    except UnicodeDecodeError as error:
        fail("%s: HTML is not UTF-8: %s" % (label, error))
        return None
    parser = StrictHtml()
    parser.feed(text)
    parser.close()
    if parser.problems:
        fail("%s: HTML: %s" % (label, "; ".join(sorted(set(parser.problems))[:10])))
    if re.search(r"&(?!(amp|lt|gt|quot|apos|nbsp|#\d+|#x[0-9a-fA-F]+);)", text):
        fail("%s: a bare & in HTML" % label)
    return "".join(parser.text)


def check_csv(label, path, style):
    raw = open(path, "rb").read()
    text = raw.decode("utf-8", "surrogateescape")
    try:
        rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";", strict=True))
    except csv.Error as error:
        fail("%s: CSV reader: %s" % (label, error))
        return None
    if style == 4:
        return rows
    widths = [len(r) for r in rows]
    widest = max(widths) if widths else 0
    lines = text.count("\r\n")
    if len(rows) != lines:
        # A quoted field that swallows line ends merges rows: the reader must see one
        # row per line, since no written field holds a line end.
        fail("%s: CSV reader saw %d rows in %d lines" % (label, len(rows), lines))
    heading = next((r for r in rows if len(r) == widest), [])
    for row in rows:
        if len(row) > 2 and len(row) != widest:
            fail("%s: CSV row of %d fields among rows of %d: %r (heading %r)" % (label, len(row), widest, row[:6], heading[:6]))
            break
    return rows


TOTALS = re.compile(r"([0-9][0-9,]*) files? in ([0-9][0-9,]*) director(?:y|ies)")


def check_totals(label, text, walked, style):
    match = TOTALS.search(text)
    if not match:
        fail("%s: no totals line" % label)
        return
    got = (int(match.group(1).replace(",", "")), int(match.group(2).replace(",", "")))
    want = expected_totals(walked, style)
    if got != want:
        fail("%s: totals say %d files in %d directories, the disk holds %d in %d" % ((label,) + got + want))


def shown(name):
    text = name.decode("utf-8", errors="surrogateescape") if isinstance(name, bytes) else name
    return "".join("?" if ord(c) < 0x20 or ord(c) == 0x7F else c for c in text)


# --- the runs ----------------------------------------------------------------------------

def make_env(work):
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.path.join(work, "home"),
        "XDG_CONFIG_HOME": os.path.join(work, "home", "config"),
        "XDG_DATA_HOME": os.path.join(work, "home", "data"),
        "XDG_RUNTIME_DIR": os.path.join(work, "home", "runtime"),
        "KARTOLIN_DATA_DIR": os.path.join(SOURCE, "resources"),
        "TZ": "UTC",
        "LC_ALL": "C.UTF-8",
        # A small quarantine keeps the sanitizer build's memory near what the program uses.
        "ASAN_OPTIONS": "detect_leaks=1:quarantine_size_mb=16",
    }
    for key in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)
        os.chown(env[key], RUN_UID, RUN_GID)
    return env


def filter_file(work, style, fmt, root):
    # Every entry is listed (a name filter of "*", no size, date or attribute filter),
    # every column is on, and the tree is walked to the bottom. One file per run: the runs
    # go in parallel, and a run must not read a file that another one is rewriting.
    path = os.path.join(work, "style%d.%s.ktf" % (style, fmt))
    with open(path, "wb") as f:
        f.write(b"[Kartolin 3.5]\r\nFilter=1000\r\nFilterName=*\r\nFShow=11111\r\nTShow=1111\r\n"
                b"SubLevel=0\r\nFormat=%d\r\nPath=%s\r\n" % (style, root))
    return path


def list_file(work, root):
    """A list file of hostile paths: those that exist, a missing one, a FIFO, a path longer
    than PATH_MAX, a path through the symlink to "/"."""
    deep = b"/".join([root + b"/deep"] + [b"d"] * (DEEP_LEVELS - 1) + [b"bottom.txt"])
    lines = [os.path.join(root, b"names", n) for n in HOSTILE_FILES if b"\n" not in n and b"\r" not in n]
    lines += [os.path.join(root, b"names", b"new?line.txt"),  # the newline name, by wildcard
              os.path.join(root, b"special", b"fifo"),
              os.path.join(root, b"special", b"socket"),
              os.path.join(root, b"special", b"dangling"),
              os.path.join(root, b"links", b"root", b"etc"),
              os.path.join(root, b"locked", b"secret.txt"),
              os.path.join(root, b"no", b"such", b"file"),
              b"",
              b"   ",
              deep]
    path = os.path.join(os.fsencode(work), b"hostile.lst")
    with open(path, "wb") as f:
        f.write(b"\r\n".join(lines) + b"\r\n")
    os.chmod(path, 0o644)
    return os.fsdecode(path)


def printing_available(env, work):
    probe = os.path.join(work, "out", "probe.pdf")
    run = run_program(["-t", "d", "-o", probe, "-g", os.path.join(work, "home")], env)
    return run.status == 0 and os.path.exists(probe)


def one_listing(work, env, root, walked, style, fmt, target):
    label = "style %d, -t %s" % (style, fmt)
    out = os.path.join(work, "out", "style%d.%s" % (style, fmt))
    if style == 6:
        args = ["-t", fmt, "-o", out, "-g", target]
    else:
        args = ["-f", filter_file(work, style, fmt, root), "-t", fmt, "-o", out, "-g", os.fsdecode(root)]
    run = run_program(args, env)
    if not check_run(label, run):
        return
    if not os.path.exists(out):
        fail("%s: no output file" % label)
        return
    raw = open(out, "rb").read()
    text = raw.decode("utf-8", "surrogateescape")
    root_text = os.fsdecode(root)

    if fmt == "x":
        check_xml(label, out)
    elif fmt == "j":
        for problem in json_listing.consumers_fail(out):
            fail("%s: %s" % (label, problem))
        if style in (1, 2, 3):
            with open(out, encoding="utf-8") as f:
                totals = json.load(f).get("totals", {})
            if (totals.get("files"), totals.get("directories")) != expected_totals(walked, style):
                fail("%s: totals %r, the disk holds %r" % (label, totals, expected_totals(walked, style)))
    elif fmt == "h":
        parsed = check_html(label, out)
        if parsed is not None:
            text = parsed
    elif fmt == "c":
        rows = check_csv(label, out, style)
        if rows is not None:
            text = "\r\n".join(";".join(row) for row in rows)  # the fields as a reader sees them
    elif fmt == "d":
        result = subprocess.run(["pdftotext", out, "-"], capture_output=True)
        if result.returncode != 0:
            fail("%s: pdftotext: %s" % (label, result.stderr[:500]))
        text = result.stdout.decode("utf-8", "replace")

    # Nothing below the symlink to "/" is walked.
    if re.search(re.escape(root_text + "/links/root/") + r"(etc|usr|proc|bin)", text) and style != 6:
        fail("%s: the symlink to / was walked" % label)
    if "secret.txt" in text and style != 6:
        fail("%s: the contents of an unreadable directory are listed" % label)

    if style in (1, 2, 3) and fmt not in ("x", "j"):
        check_totals(label, text, walked, style)
    if style == 0 and fmt == "t":
        top = next(d for d in walked if d["path"] == root_text)
        if not re.search(r"\b%d files, " % top["entries"], text):
            fail("%s: the start directory's summary does not count its %d entries" % (label, top["entries"]))
    if style == 4 and fmt == "t":
        # One line per listed entry, whatever the names hold.
        lines = [l for l in text.split("\r\n") if l.startswith(root_text + "/")]
        want = sum(d["entries"] for d in walked)
        if len(lines) != want:
            fail("%s: %d full-path lines for %d entries on disk" % (label, len(lines), want))
    if style in (1, 2, 4) and fmt in ("t", "c", "a"):
        for name in HOSTILE_FILES:
            want = shown(name)
            if fmt in ("c", "a") and style != 4:
                want = want.strip(" ")  # fields are trimmed
            elif fmt == "t" and style != 4 and len(want) > 40:
                continue  # shortened to the name column
            if want and want not in text:
                fail("%s: the name %r is missing or changed" % (label, name))
                break
    if style == 6 and fmt == "t":
        for name in (b"plain.txt", b"new?line.txt", b"bottom.txt", b"fifo", b"-rf"):
            if shown(name).replace("\n", "?") not in text:
                fail("%s: the list-file row %r is missing" % (label, name))
        if "secret.txt" in text:
            fail("%s: a path the listing user cannot reach is listed" % label)
    print("ok   %-16s %6.1f s %7d KB" % (label, run.seconds, run.max_rss_kb), flush=True)


def deleted_while_walked(work, env):
    """A run over a tree that is deleted under it once the walk is inside it."""
    for fmt in ("t", "x", "c"):
        label = "deleted while walked, -t %s" % fmt
        tree = os.path.join(work, "churn-" + fmt)
        for d in range(200):
            sub = os.path.join(tree, "d%03d" % d, "inner")
            os.makedirs(sub)
            for f in range(100):
                open(os.path.join(sub, "f%03d" % f), "w").close()
        out = os.path.join(work, "out", "churn." + fmt)
        state = {"deleted": False}

        def on_start(process):
            # Stop the program once it has a directory of the tree open, delete the whole
            # tree (the open directory too), let it go on.
            pid = program_pid(process)
            deadline = time.monotonic() + 60
            while pid and time.monotonic() < deadline:
                try:
                    fds = os.listdir("/proc/%d/fd" % pid)
                except FileNotFoundError:
                    return
                for fd in fds:
                    try:
                        target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
                    except OSError:
                        continue
                    if target.startswith(tree + "/d"):
                        os.kill(pid, signal.SIGSTOP)
                        shutil.rmtree(tree)
                        state["deleted"] = True
                        os.kill(pid, signal.SIGCONT)
                        return
                time.sleep(0.0005)

        run = run_program(["-t", fmt, "-o", out, "-g", tree], env, on_start=on_start)
        if not state["deleted"]:
            print("skip %s: the run ended before the tree could be deleted" % label)
            continue
        if not check_run(label, run):
            continue
        if fmt == "x":
            check_xml(label, out)
        elif fmt == "c":
            check_csv(label, out, 1)
        print("ok   %-28s %6.1f s %7d KB" % (label, run.seconds, run.max_rss_kb), flush=True)


def main():
    for tool in ("xmllint", "/usr/bin/time") + (("setpriv",) if AS_ROOT else ()):
        if not shutil.which(tool):
            print("hostile_tree: %s is missing (scripts/install-deps.sh installs it)" % tool)
            return 1
    os.umask(0o022)
    work = tempfile.mkdtemp(prefix="kartolin-hostile-")
    try:
        os.chmod(work, 0o755)
        os.makedirs(os.path.join(work, "out"))
        os.chown(os.path.join(work, "out"), RUN_UID, RUN_GID)
        env = make_env(work)
        root = os.path.join(os.fsencode(work), b"tree")
        started = time.monotonic()
        make_tree(root)
        walked = census_as_listing_user(root)
        print("tree: %d directories, %d entries readable by the listing user (%.1f s)" %
              (len(walked), sum(d["entries"] for d in walked), time.monotonic() - started), flush=True)
        if max(d["path"].count("/") for d in walked) < os.fsdecode(root).count("/") + DEEP_LEVELS:
            fail("the census did not reach the bottom of the chain")
        target = list_file(work, root)

        formats = list(FORMATS)
        if printing_available(env, work):
            formats.append("d")
        else:
            print("note: this build does not print; -t d is not run")
        jobs = [(style, fmt) for style in STYLES for fmt in formats]
        workers = max(1, min(6, (os.cpu_count() or 2) // 2))
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            for future in [pool.submit(one_listing, work, env, root, walked, s, f, target) for s, f in jobs]:
                future.result()
        # The JSON listing of each style has the counts, names and sizes of its XML listing.
        for style in STYLES:
            out = os.path.join(work, "out", "style%d." % style)
            if os.path.exists(out + "j") and os.path.exists(out + "x"):
                for problem in json_listing.differences_from_xml(out + "j", out + "x", style):
                    fail("style %d, JSON against XML: %s" % (style, problem[:1000]))

        deleted_while_walked(work, env)
    finally:
        # chmod and rm cope with any depth; shutil.rmtree recurses.
        subprocess.run(["chmod", "-R", "u+rwx", work], check=False)
        subprocess.run(["rm", "-rf", work], check=False)
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
