#!/usr/bin/env python3
"""Times short runs precisely: the median wall time of RUNS starts of each command, with
no shell in between (a shell's own start would hide the difference).

    startup.py RUNS NAME COMMAND [NAME COMMAND ...]

Each COMMAND is one string, split on blanks; the first is the floor, and every line gives
the milliseconds and the ratio to it.
"""
import statistics
import subprocess
import sys
import time


def median_ms(argv, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    pairs = list(zip(sys.argv[2::2], sys.argv[3::2]))
    floor = None
    print("%-28s %10s %8s" % ("command", "ms", "ratio"))
    for name, command in pairs:
        ms = median_ms(command.split(), runs)
        floor = floor or ms
        print("%-28s %10.2f %8.2f" % (name, ms, ms / floor))


if __name__ == "__main__":
    main()
