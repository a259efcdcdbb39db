#!/usr/bin/env bash
# Every listing style in every file format over a tree with hostile names, 100,000 entries
# in one directory, 5,000 levels, symlink loops, special files and unreadable directories,
# and a tree deleted while it is walked (see hostile_tree.py). $1: the kartolin binary.
set -euo pipefail
exec python3 "$(dirname "$0")/hostile_tree.py" "$1"
