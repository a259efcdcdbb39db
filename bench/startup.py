#!/usr/bin/env python3
"""Times short runs precisely: the median wall time of RUNS starts of each command, with
no shell in between (a shell's own start would hide the difference). The commands take
turns, so that a change in the machine's load meets them all alike.

    startup.py RUNS NAME COMMAND [NAME COMMAND ...]

Each COMMAND is one string, split on blanks; the first is the floor, and every line gives
the milliseconds and the ratio to it. A COMMAND that ends in "> FILE" writes its standard
output to FILE, truncated for each run as a shell's redirection does (and timed with it).
"""
import statistics
import subprocess
import sys
import time


def run_ms(command):
    words = command.split()
    target = None
    if len(words) >= 2 and words[-2] == ">":
        target = words[-1]
        words = words[:-2]
    start = time.perf_counter()
    if target:
        with open(target, "wb") as out:
            subprocess.run(words, stdout=out, stderr=subprocess.DEVNULL, check=False)
    else:
        subprocess.run(words, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return (time.perf_counter() - start) * 1000


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    pairs = list(zip(sys.argv[2::2], sys.argv[3::2]))
    times = [[] for _ in pairs]
    for _ in range(runs):
        for i, (_, command) in enumerate(pairs):
            times[i].append(run_ms(command))
    floor = statistics.median(times[0])
    print("%-28s %10s %8s" % ("command", "ms", "ratio"))
    for (name, _), samples in zip(pairs, times):
        ms = statistics.median(samples)
        print("%-28s %10.2f %8.2f" % (name, ms, ms / floor))


if __name__ == "__main__":
    main()
