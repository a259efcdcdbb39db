#!/usr/bin/env python3
"""Makes one directory of ENTRIES empty files for the benchmarks.

    gen_flat.py DIR ENTRIES

Names in no order on disk (a permutation of the numbers), so that every sort has work to
do. An existing directory with a matching stamp file is kept.
"""
import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, entries = sys.argv[1], int(sys.argv[2])
    stamp = os.path.join(os.path.dirname(os.path.abspath(root)), os.path.basename(root) + ".stamp")
    if os.path.exists(stamp) and open(stamp).read() == str(entries):
        return
    os.makedirs(root, exist_ok=True)
    step = 104729  # a prime: i * step % entries visits every number once
    for i in range(entries):
        name = os.path.join(root, "file-%08d.dat" % (i * step % entries))
        os.close(os.open(name, os.O_CREAT | os.O_WRONLY, 0o644))
    with open(stamp, "w") as f:
        f.write(str(entries))


if __name__ == "__main__":
    main()
