#!/usr/bin/env python3
"""Makes a deterministic synthetic directory tree for the benchmarks.

    gen_tree.py DIR ENTRIES

About ENTRIES files and folders: nested folders of 10 to 60 files each, sparse files of
varied sizes, modification times spread over twenty years, and some names with spaces and
non-ASCII letters. The same arguments always give the same tree. An existing tree with a
matching stamp file is kept.
"""
import os
import random
import sys

WORDS = ["report", "data", "Photo", "notes", "Backup", "draft", "Übersicht", "résumé",
         "archive", "INDEX", "año", "mix tape", "build", "Äpfel", "log", "summary final"]
EXTS = [".txt", ".jpg", ".pdf", ".c", ".h", ".html", ".mp3", ".tar.gz", "", ".DOC", ".xml"]
EPOCH_START = 1_000_000_000          # 2001-09-09
EPOCH_SPAN = 20 * 365 * 86400


def make(root: str, entries: int) -> None:
    rng = random.Random(entries)
    os.makedirs(root, exist_ok=True)
    made = 0
    pending = [(root, 0)]
    dir_serial = 0
    while pending and made < entries:
        path, depth = pending.pop(0)
        files = rng.randint(10, 60)
        for i in range(files):
            if made >= entries:
                break
            name = f"{rng.choice(WORDS)} {i:03d}{rng.choice(EXTS)}" if rng.random() < 0.2 \
                else f"{rng.choice(WORDS)}_{i:03d}{rng.choice(EXTS)}"
            full = os.path.join(path, name)
            size = int(rng.paretovariate(1.2) * 900) if rng.random() < 0.97 else rng.randint(1 << 30, 5 << 30)
            with open(full, "wb") as f:
                f.truncate(size)
            t = EPOCH_START + rng.randrange(EPOCH_SPAN)
            os.utime(full, (t, t))
            made += 1
        subdirs = rng.randint(1, 6) if depth < 8 else 0
        for k in range(subdirs):
            if made >= entries:
                break
            dir_serial += 1
            sub = os.path.join(path, f"{rng.choice(WORDS)} dir{dir_serial}" if k % 3 == 0 else f"dir{dir_serial:06d}")
            os.makedirs(sub, exist_ok=True)
            made += 1
            pending.append((sub, depth + 1))
    # Folder times last, after their contents were written.
    for dirpath, _dirs, _files in os.walk(root):
        t = EPOCH_START + rng.randrange(EPOCH_SPAN)
        os.utime(dirpath, (t, t))


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, entries = sys.argv[1], int(sys.argv[2])
    stamp = root + ".stamp"
    if os.path.isdir(root) and os.path.exists(stamp) and open(stamp).read() == str(entries):
        return 0
    if os.path.exists(root):
        print(f"{root} exists and is not a tree of {entries} entries; remove it first", file=sys.stderr)
        return 1
    make(root, entries)
    with open(stamp, "w") as f:
        f.write(str(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
